// browser_session.mjs - what the browser tests share: a `brimlo --ui` session in a work folder,
// Debian's chromium through playwright-core, waiting on the page's DOM, and finding the dialogs'
// elements by the page's data attributes and ARIA roles.

import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { launchBrowser } from './chromium.mjs';

const kStartMs = 20000;
const kWaitMs = 15000;

// BRIMLO EXAMPLES WORK from the command line; WORK is made empty.
export function testArguments() {
  const [brimlo, examples, work] = process.argv.slice(2).map((a) => path.resolve(a));
  if (!brimlo || !examples || !work) {
    console.error(`usage: node ${path.basename(process.argv[1])} BRIMLO EXAMPLES_DIR WORK_DIR`);
    process.exit(2);
  }
  fs.rmSync(work, { recursive: true, force: true });
  fs.mkdirSync(work, { recursive: true });
  return { brimlo, examples, work };
}

// Copies the example drawing into the work folder; returns its path.
export function copyExample(examples, work, name = 'plan.dxf') {
  const to = path.join(work, name);
  fs.copyFileSync(path.join(examples, name), to);
  return to;
}

// Starts `brimlo --ui --no-browser --port 0` with its own profile folder and waits for the address.
// The session: { url, port, token, origin, exit (a promise of {code, signal}), log(), kill() }.
export async function startHost(brimlo, work, args = []) {
  const config = path.join(work, 'config');
  fs.mkdirSync(config, { recursive: true });
  const child = spawn(brimlo, ['--ui', '--no-browser', '--port', '0', ...args], {
    cwd: work,
    env: { ...process.env, XDG_CONFIG_HOME: config },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let stdout = '';
  let stderr = '';
  const exit = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
  const ready = new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`brimlo printed no address in ${kStartMs} ms`)), kStartMs);
    child.stdout.on('data', (chunk) => {
      stdout += chunk;
      const m = /Brimlo is ready at (http:\/\/127\.0\.0\.1:(\d+)\/\?token=([0-9A-Za-z]+))/.exec(stdout);
      if (m) {
        clearTimeout(timer);
        resolve({ url: m[1], port: Number(m[2]), token: m[3] });
      }
    });
    exit.then(({ code, signal }) => {
      clearTimeout(timer);
      reject(new Error(`brimlo ended before it was ready (exit ${code}, signal ${signal})`));
    });
  });
  child.stderr.on('data', (chunk) => {
    stderr += chunk;
  });
  let address;
  try {
    address = await ready;
  } catch (error) {
    child.kill('SIGKILL');
    throw new Error(`${error.message}\nstdout: ${stdout}\nstderr: ${stderr}`);
  }
  let ended = false;
  exit.then(() => {
    ended = true;
  });
  return {
    ...address,
    origin: `http://127.0.0.1:${address.port}`,
    exit,
    log: () => `brimlo stdout:\n${stdout}\nbrimlo stderr:\n${stderr}`,
    // Ends this test's own brimlo, if it still runs.
    kill: () => {
      if (!ended) child.kill('SIGKILL');
    },
  };
}

// Runs the test body with a host and a page on its address; reports a failure with the host's
// output and the page's errors, and always ends the browser and the host.
export async function withSession({ brimlo, work, args = [], name }, body) {
  let host = null;
  let browser = null;
  let page = null;
  const pageErrors = [];
  try {
    host = await startHost(brimlo, work, args);
    browser = await launchBrowser();
    const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
    page = await context.newPage();
    page.setDefaultTimeout(kWaitMs);
    page.on('pageerror', (error) => pageErrors.push(`page error: ${error.message}`));
    // The page's own errors; a request refused or left unanswered once the host has ended is not one.
    page.on('console', (message) => {
      if (message.type() === 'error' && !message.text().startsWith('Failed to load resource')) {
        pageErrors.push(`console: ${message.text()}`);
      }
    });
    await page.goto(host.url);
    // Faults that do not stop the steps after them are noted and reported at the end.
    const faults = [];
    const softly = async (what, step) => {
      try {
        await step();
      } catch (error) {
        const fault = `${what}: ${error.message.split('\n')[0]}`;
        faults.push(fault);
        console.error(`${name}: FAILED (going on): ${fault}`);
      }
    };
    await body({ host, page, context, softly });
    if (faults.length) throw new Error(`${faults.length} step(s) failed:\n${faults.join('\n')}`);
    if (pageErrors.length) throw new Error(`the page reported errors:\n${pageErrors.join('\n')}`);
    console.log(`${name}: passed`);
  } catch (error) {
    console.error(`${name}: FAILED: ${error.stack ?? error}`);
    if (pageErrors.length) console.error(pageErrors.join('\n'));
    if (page) await screenshot(page, work, 'failure.png').catch(() => {});
    if (host) console.error(host.log());
    process.exitCode = 1;
  } finally {
    if (browser) await browser.close().catch(() => {});
    if (host) host.kill();
  }
}

// Polls read() until accept(value) holds; throws with the last value after the timeout.
export async function eventually(what, read, accept, timeout = kWaitMs) {
  const until = Date.now() + timeout;
  let last;
  for (;;) {
    try {
      last = await read();
      if (accept(last)) return last;
    } catch (error) {
      last = `(${error.message.split('\n')[0]})`;
    }
    if (Date.now() > until) throw new Error(`${what}: still ${JSON.stringify(last)} after ${timeout} ms`);
    await new Promise((resolve) => setTimeout(resolve, 40));
  }
}

export const same = (expected) => (value) => JSON.stringify(value) === JSON.stringify(expected);

export async function expectEqual(what, read, expected) {
  return eventually(what, read, same(expected));
}

// Dialogs, controls, rows and menu items, by the page's data attributes and roles.
export function dialog(page, name) {
  return page.locator(`[role="dialog"][data-dialog="${name}"]`);
}

export function control(page, dialogName, id) {
  return page.locator(`[role="dialog"][data-dialog="${dialogName}"] [data-id="${id}"]`);
}

export function rowsOf(list) {
  return list.locator('[role="row"][data-index]');
}

// The cell texts of every row of a list, in order.
export function rowTexts(list) {
  return rowsOf(list).evaluateAll((rows) =>
    rows.map((row) => [...row.querySelectorAll('[role="gridcell"]')].map((cell) => cell.textContent.trim())),
  );
}

export async function firstColumn(list) {
  return (await rowTexts(list)).map((cells) => cells[0]);
}

export async function selectedNames(list) {
  return rowsOf(list).evaluateAll((rows) =>
    rows
      .filter((row) => row.getAttribute('aria-selected') === 'true')
      .map((row) => row.querySelector('[role="gridcell"]')?.textContent.trim()),
  );
}

// The row whose first column is name, once the list shows it.
export async function row(list, name) {
  const names = await eventually(`a row "${name}"`, () => firstColumn(list), (n) => n.includes(name));
  return list.locator(`[role="row"][data-index="${names.indexOf(name)}"]`);
}

export function menuItem(page, command) {
  return page.locator(`[role="menu"] [data-command="${command}"]`);
}

export async function isEnabled(locator) {
  return locator.evaluate((el) => !el.disabled && el.getAttribute('aria-disabled') !== 'true');
}

// The data-id of the element with the browser focus, or null.
export function focusedId(page) {
  return page.evaluate(() => document.activeElement?.closest('[data-id]')?.getAttribute('data-id') ?? null);
}

// The names of the layers the drawing view shows.
export function shownLayers(page) {
  return page.locator('#drawing g[data-layer]').evaluateAll((groups) => groups.map((g) => g.getAttribute('data-layer')));
}

export async function waitForDialog(page, name) {
  await dialog(page, name).waitFor({ state: 'visible', timeout: kWaitMs });
}

export async function waitForNoDialog(page, name) {
  await dialog(page, name).waitFor({ state: 'detached', timeout: kWaitMs });
}

// Runs the ezdxf checks of a saved drawing with Debian's python3.
export function runPython(script, args) {
  const python = process.env.BRIMLO_PYTHON || '/usr/bin/python3';
  const result = spawnSync(python, [script, ...args], { encoding: 'utf8' });
  return { code: result.status, output: `${result.stdout}${result.stderr}${result.error ? result.error.message : ''}` };
}

export async function screenshot(page, work, name) {
  const folder = path.join(work, 'screenshots');
  fs.mkdirSync(folder, { recursive: true });
  const file = path.join(folder, name);
  await page.screenshot({ path: file });
  console.log(`screenshot: ${file}`);
  return file;
}

export function check(what, condition, detail = '') {
  if (!condition) throw new Error(`${what}${detail ? `: ${detail}` : ''}`);
}
