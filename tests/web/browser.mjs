// Debian's chromium driven by Playwright: headless, software WebGL 2 through SwiftShader, and
// nothing that reaches out to the network on its own.
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

export function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {
      // try the next name
    }
  }
  throw new Error('no chromium on PATH: scripts/web/install-web-deps.sh installs it');
}

export function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--disable-quic', '--disable-default-apps', '--disable-extensions'],
  });
}

// A fresh page of `browser` at `address`, with what it logs and throws; resolves once the game
// has drawn its first frame.
export async function openPage(browser, address, options = {}, timeout = 90000) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, ...options });
  const page = await context.newPage();
  const lines = [], errors = [];
  page.on('console', (message) => lines.push(message.text()));
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(address);
  await page.waitForFunction(() => window.orreryFirstFrameMs !== undefined, null, { timeout });
  return { context, page, lines, errors };
}
