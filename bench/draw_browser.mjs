// draw_browser.mjs - how long Debian's chromium takes to show an SVG drawing:
// from the start of parsing the document's text to the first frame painted
// with it, inline in a page of the drawing view's size, with the drawing view's
// rules for texts too small to read (web/text_detail.mjs) and for dashes at its zoom
// (web/dash_rules.mjs).
//
//   node draw_browser.mjs DRAWING.svg [RUNS] [SCREENSHOT.png]
//
// Prints "paint_s=..." (the best of RUNS, default 3, each in a fresh page),
// "elements=..." (the shapes the page holds) and "texts_shown=N of M". BRIMLO_CHROMIUM
// names another browser.
import fs from 'node:fs';

import { launchBrowser } from '../tests/web/chromium.mjs';
import { dashRules, parseDashes } from '../web/dash_rules.mjs';
import { hiddenTextRule } from '../web/text_detail.mjs';

const [svgPath, runsArg, screenshot] = process.argv.slice(2);
if (!svgPath) {
  console.error('usage: node draw_browser.mjs DRAWING.svg [RUNS] [SCREENSHOT.png]');
  process.exit(2);
}
const runs = Math.max(1, Number(runsArg ?? 3) || 3);
const svgText = fs.readFileSync(svgPath, 'utf8');
const kView = { width: 1400, height: 900 };
// The drawing view at its extents leaves out the texts too small to read there, as the page does.
const viewBox = (/viewBox="([^"]+)"/.exec(svgText)?.[1] ?? '').trim().split(/\s+/).map(Number);
const pixelsPerUnit = viewBox.length === 4 && viewBox[2] > 0 && viewBox[3] > 0
  ? Math.min(kView.width / viewBox[2], kView.height / viewBox[3])
  : 0;
const textRule = pixelsPerUnit
  ? hiddenTextRule(pixelsPerUnit, '#view ') +
    dashRules(parseDashes(/data-dashes="([^"]*)"/.exec(svgText)?.[1] ?? ''), pixelsPerUnit, '#view ')
  : '';

const browser = await launchBrowser();
try {
  let best = Infinity;
  let elements = 0;
  let texts = '';
  for (let run = 0; run < runs; ++run) {
    const page = await browser.newPage({ viewport: kView });
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.setContent(
      `<!doctype html><html><head><style>${textRule}</style></head><body style="margin:0;background:#212830">` +
        `<div id="view" style="width:${kView.width}px;height:${kView.height}px"></div></body></html>`,
    );
    // The text travels into the page first; the clock starts when the page parses it.
    await page.evaluate((text) => {
      window.drawingText = text;
    }, svgText);
    const result = await page.evaluate(async () => {
      const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
      const start = performance.now();
      const parsed = new DOMParser().parseFromString(window.drawingText, 'image/svg+xml');
      const failure = parsed.querySelector('parsererror');
      if (failure) return { error: failure.textContent };
      const svg = document.adoptNode(parsed.documentElement);
      svg.setAttribute('width', '100%');
      svg.setAttribute('height', '100%');
      document.getElementById('view').appendChild(svg);
      // After the second frame's callback the first frame with the drawing has been painted.
      await frame();
      await frame();
      const seconds = (performance.now() - start) / 1000;
      const texts = [...svg.querySelectorAll('text')];
      return {
        seconds,
        elements: svg.querySelectorAll('path,circle,polygon,text').length,
        shownTexts: texts.filter((t) => getComputedStyle(t).display !== 'none').length,
        texts: texts.length,
      };
    });
    if (result.error) throw new Error(`the SVG does not parse: ${result.error}`);
    if (errors.length) throw new Error(`the page reported errors: ${errors.join('; ')}`);
    best = Math.min(best, result.seconds);
    elements = result.elements;
    texts = `${result.shownTexts} of ${result.texts}`;
    if (screenshot && run === runs - 1) await page.screenshot({ path: screenshot });
    await page.close();
  }
  console.log(`paint_s=${best.toFixed(4)}`);
  console.log(`elements=${elements}`);
  console.log(`texts_shown=${texts}`);
} finally {
  await browser.close();
}
