// chromium.mjs - Debian's chromium (or BRIMLO_CHROMIUM) through playwright-core, headless and
// without its background traffic; shared by the browser tests and the drawing-view benchmark.

import fs from 'node:fs';
import path from 'node:path';

let chromium;
try {
  ({ chromium } = await import('playwright-core'));
} catch (error) {
  console.error(`playwright-core is missing (npm ci --prefix tests/web installs it): ${error.message}`);
  process.exit(1);
}

export function chromiumPath() {
  if (process.env.BRIMLO_CHROMIUM) return process.env.BRIMLO_CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(':')) {
    const candidate = path.join(dir || '.', 'chromium');
    if (fs.existsSync(candidate)) return candidate;
  }
  return '/usr/bin/chromium';
}

export async function launchBrowser() {
  const args = [
    '--disable-gpu',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args });
}
