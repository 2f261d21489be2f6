// temporary harness (not committed): the host's SVG as the page shows it, on a light or dark background
import fs from 'node:fs';
import { launchBrowser } from './chromium.mjs';
import { dashRules, parseDashes } from '../../web/dash_rules.mjs';
import { hiddenTextRule } from '../../web/text_detail.mjs';
const [svgPath, png, light] = process.argv.slice(2);
const svgText = fs.readFileSync(svgPath, 'utf8');
const W = 1100, H = 800;
const vb = (/viewBox="([^"]+)"/.exec(svgText)?.[1] ?? '').trim().split(/\s+/).map(Number);
const ppu = Math.min(W / vb[2], H / vb[3]);
const rule = hiddenTextRule(ppu, '#view ') + dashRules(parseDashes(/data-dashes="([^"]*)"/.exec(svgText)?.[1] ?? ''), ppu, '#view ');
const b = await launchBrowser();
const p = await b.newPage({ viewport: { width: W, height: H } });
await p.setContent(`<html><head><style>${rule}</style></head><body style="margin:0"><div id="view" style="width:${W}px;height:${H}px"></div></body></html>`);
await p.evaluate(([text, light]) => {
  const svg = document.adoptNode(new DOMParser().parseFromString(text, 'image/svg+xml').documentElement);
  svg.setAttribute('width', '100%'); svg.setAttribute('height', '100%');
  if (light === 'light') svg.classList.add('light');
  document.getElementById('view').append(svg);
}, [svgText, light]);
await p.waitForTimeout(300);
await p.screenshot({ path: png });
await b.close();
