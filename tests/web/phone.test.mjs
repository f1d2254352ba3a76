// The page on a phone: a 390x844 screen at three device pixels a point, played by touch, with
// the mobile build's scenes (?platform=mobile), turned to landscape, put into full screen by a
// tap, and started again offline from what its service worker kept.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { launch } from './browser.mjs';
import { serve } from '../../scripts/web/serve.mjs';

const kPhone = { width: 390, height: 844 };
const shots = process.env.ORRERY_SHOTS ?? mkdtempSync(path.join(tmpdir(), 'orrery-phone-'));
let server, url, browser;

before(async () => {
  ({ server, url } = await serve());
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.close();
  if (!process.env.ORRERY_SHOTS) rmSync(shots, { recursive: true, force: true });
});

async function phone() {
  const context = await browser.newContext({ viewport: kPhone, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const lines = [], errors = [];
  page.on('console', (message) => lines.push(message.text()));
  page.on('pageerror', (error) => errors.push(error.message));
  return { context, page, lines, errors };
}

const firstFrame = (page) =>
  page.waitForFunction(() => window.orreryFirstFrameMs !== undefined, null, { timeout: 60000 });

async function waitForLine(page, lines, prefix) {
  for (let waited = 0; waited < 15000; waited += 100) {
    if (lines.some((line) => line.startsWith(prefix))) return;
    await page.waitForTimeout(100);
  }
  assert.fail(`no console line "${prefix}..." (${lines.join(' | ')})`);
}

// A finger's tap, held for a few frames as a finger is.
async function tap(page, x, y) {
  const session = await page.context().newCDPSession(page);
  const point = [{ x, y, id: 1 }];
  await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
  await page.waitForTimeout(120);
  await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForTimeout(300);
  await session.detach();
}

test('the mobile build\'s scenes play by touch in portrait and landscape, and start offline', async () => {
  const { context, page, lines, errors } = await phone();
  try {
    await page.goto(url + '?platform=mobile');
    await firstFrame(page);
    assert.deepEqual(await page.evaluate(() => [Module.canvas.width, Module.canvas.height]), [1170, 2532]);
    await page.screenshot({ path: path.join(shots, 'phone-attract.png') });
    await tap(page, 195, 422);  // attract mode gives way to the menu
    await page.waitForTimeout(500);
    await page.screenshot({ path: path.join(shots, 'phone-menu.png') });
    await tap(page, 195, 361);  // Start
    await waitForLine(page, lines, 'place: (0.00, 0.00, 0.00)');
    await page.waitForTimeout(500);
    await page.screenshot({ path: path.join(shots, 'phone-play.png') });

    await page.setViewportSize({ width: kPhone.height, height: kPhone.width });
    await page.waitForTimeout(600);
    assert.deepEqual(await page.evaluate(() => [Module.canvas.width, Module.canvas.height]), [2532, 1170],
      'the game follows the turn to landscape');
    await page.screenshot({ path: path.join(shots, 'phone-landscape.png') });
    assert.deepEqual(errors, []);

    // Offline: the service worker answers from what it kept.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await context.setOffline(true);
    await page.reload();
    await firstFrame(page);
    assert.equal(await page.evaluate(() => navigator.onLine), false);
    assert.equal(await page.evaluate(() => crossOriginIsolated), true, 'the kept answers stay isolated');
    await page.screenshot({ path: path.join(shots, 'phone-offline.png') });
  } finally {
    await context.close();
  }
});

test('a tap on Full screen puts the page into full screen', async () => {
  const { context, page } = await phone();
  try {
    await page.goto(url);
    await firstFrame(page);
    await page.waitForTimeout(300);
    await tap(page, 195, 571);  // Full screen
    // The browser grants full screen only at a touch's end, the game asks a frame later: the
    // request waits for the next tap.
    await tap(page, 195, 120);
    await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 5000 });
  } finally {
    await context.close();
  }
});
