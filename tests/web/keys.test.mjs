// A whole game with the keyboard alone, as a player without a pointer plays it, and what a
// screen reader finds on the page: the live region's lines, the list of the screen's controls
// with their names, and the display options taken from the address and the system. On the
// one-thread build.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openPage } from './browser.mjs';
import { serve, kWebBin } from '../../scripts/web/serve.mjs';

let server, url, browser;

before(async () => {
  ({ server, url } = await serve(kWebBin, 0));
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.close();
});

// These pages run the one-thread build, as a host without the isolation headers gives it; the
// other browser tests run the threads build.
async function open(address, options = {}) {
  const oneThread = new URL(address);
  oneThread.searchParams.set('threads', '0');
  const opened = await openPage(browser, oneThread.href, options);
  assert.equal(await opened.page.evaluate(() => window.orreryBuild), 'one thread');
  return opened;
}

// The controls the page lists, as a screen reader names them.
function controls(page) {
  return page.$$eval('#controls button', (buttons) =>
    buttons.map((b) => b.getAttribute('aria-label') || b.textContent));
}

async function waitForControl(page, name) {
  await page.waitForFunction((wanted) =>
    [...document.querySelectorAll('#controls button')].some((b) => b.textContent === wanted),
  name, { timeout: 20000 });
}

function announced(page) {
  return page.$$eval('#announcements > *', (lines) => lines.map((l) => l.textContent));
}

async function waitForLine(page, line) {
  try {
    await page.waitForFunction((wanted) =>
      [...document.querySelectorAll('#announcements > *')].some((l) => l.textContent === wanted),
    line, { timeout: 20000 });
  } catch {
    assert.fail(`the live region never said "${line}" (it said: ${(await announced(page)).join(' | ')})`);
  }
}

// Software WebGL draws ten to twenty frames a second: each key is held for a few of them.
async function press(page, key, times = 1) {
  for (let i = 0; i < times; ++i) {
    await page.keyboard.down(key);
    await page.waitForTimeout(120);
    await page.keyboard.up(key);
    await page.waitForTimeout(180);
  }
}

test('a whole game with the keyboard alone, told in the live region', async () => {
  const { context, page, errors } = await open(url);
  try {
    const live = page.locator('#announcements');
    assert.equal(await live.getAttribute('aria-live'), 'polite');
    await waitForControl(page, 'Start');
    const menu = await controls(page);
    // The list is in the order Tab takes the focus ring through the buttons.
    await press(page, 'Tab', menu.indexOf('Start') + 1);
    await press(page, 'Enter');
    await waitForControl(page, 'Earth');
    assert.ok((await controls(page)).includes('Earth, dock item, key 3'), (await controls(page)).join(', '));

    await press(page, '3');
    await press(page, 'Enter');
    await waitForLine(page, 'Earth placed');
    await press(page, '0');
    await page.keyboard.down('ArrowUp');
    await page.waitForTimeout(600);
    await page.keyboard.up('ArrowUp');
    await press(page, 'Enter');
    await waitForLine(page, 'Asteroid belt placed');
    await press(page, 'c');
    await page.keyboard.down('ArrowLeft');
    await page.waitForTimeout(500);
    await page.keyboard.up('ArrowLeft');
    await press(page, 'Enter');
    await waitForLine(page, 'Comet launched');

    await press(page, 'Escape');
    await waitForControl(page, 'Start');
    assert.ok(!(await controls(page)).some((name) => name.includes('dock item')), 'the dock left with play');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('the listed controls press as a click on the canvas would, and pick dock items', async () => {
  const { context, page, errors } = await open(url);
  try {
    await waitForControl(page, 'Start');
    const start = page.getByRole('button', { name: 'Start', exact: true });
    await start.evaluate((b) => b.click());
    await waitForControl(page, 'Jupiter');
    await page.getByRole('button', { name: 'Jupiter, dock item, key 5' }).evaluate((b) => b.click());
    await page.waitForTimeout(400);
    await press(page, 'Enter');
    await waitForLine(page, 'Jupiter placed');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('display options come from the address and the system, and a bad one is said', async () => {
  const asked = await open(url + '?contrast=more&captions=1', { reducedMotion: 'reduce' });
  try {
    assert.deepEqual(await asked.page.evaluate(() => window.OrreryAccess.flags),
      ['--contrast', 'more', '--captions', '--reduced-motion']);
  } finally {
    await asked.context.close();
  }
  const loud = await open(url + '?contrast=loud');
  try {
    await waitForControl(loud.page, 'Start');
    assert.ok(loud.lines.some((line) => line.includes('--contrast wants more or normal, not "loud"')),
      loud.lines.join(' | '));
  } finally {
    await loud.context.close();
  }
});
