// The web build in Debian's chromium, played with the mouse as a player would: the menu, a
// planet dragged from the dock, a comet swiped, the camera orbited, and a reload that finds the
// settings kept. The log comes from the browser's console; what is drawn is read off
// screenshots, by colour and place rather than pixel for pixel. On the threads build, as an
// isolated page runs it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch } from './browser.mjs';
import { serve } from '../../scripts/web/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const nativeLab = path.resolve(here, '../../build/bin/orrery-lab');
const kWidth = 1280, kHeight = 720;
const shots = process.env.ORRERY_SHOTS ?? mkdtempSync(path.join(tmpdir(), 'orrery-page-'));

let server, url, browser, page;
// The play scene's space, between the controls and the dock, as the sun alone draws it.
const kSpace = [0, 80, kWidth, kHeight - 110];
let emptySpace;
const lines = [];
const errors = [];

before(async () => {
  ({ server, url } = await serve());
  browser = await launch();
  page = await browser.newPage({ viewport: { width: kWidth, height: kHeight } });
  page.on('console', (message) => lines.push(message.text()));
  page.on('pageerror', (error) => errors.push(error.message));
});

after(async () => {
  await browser?.close();
  server?.close();
  if (!process.env.ORRERY_SHOTS) rmSync(shots, { recursive: true, force: true });
});

async function load() {
  await page.goto(url);
  await page.waitForFunction(() => window.orreryFirstFrameMs !== undefined, null, { timeout: 90000 });
  await page.waitForTimeout(300);
}

async function waitForLine(prefix, after = 0) {
  for (let waited = 0; waited < 20000; waited += 100) {
    const found = lines.slice(after).find((line) => line.startsWith(prefix));
    if (found) return found;
    await page.waitForTimeout(100);
  }
  assert.fail(`no console line "${prefix}..." (${lines.slice(after).join(' | ')})`);
}

// A press and release a few frames apart, as a hand makes them.
async function click(x, y) {
  await page.mouse.move(x, y);
  await page.waitForTimeout(80);
  await page.mouse.down();
  await page.waitForTimeout(80);
  await page.mouse.up();
  await page.waitForTimeout(150);
}

// Software WebGL runs the page at ten to twenty frames a second; each step gets a frame.
async function drag(from, to, steps = 10) {
  await page.mouse.move(from[0], from[1]);
  await page.waitForTimeout(150);
  await page.mouse.down();
  await page.waitForTimeout(200);
  for (let i = 1; i <= steps; ++i) {
    await page.mouse.move(from[0] + (to[0] - from[0]) * i / steps, from[1] + (to[1] - from[1]) * i / steps);
    await page.waitForTimeout(70);
  }
  await page.waitForTimeout(200);
  await page.mouse.up();
  await page.waitForTimeout(200);
}

// The share of the starry pixels of `before` that are no longer starry in `after`, in boxes
// away from the bodies and the controls: the stars stay put unless the view turns.
async function starsMoved(before, after) {
  return page.evaluate(async ([a, b]) => {
    const read = async (data) => {
      const image = await createImageBitmap(await (await fetch('data:image/png;base64,' + data)).blob());
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      return context.getImageData(0, 0, image.width, image.height);
    };
    const [first, second] = [await read(a), await read(b)];
    let starry = 0, gone = 0;
    // Two patches of sky, clear of the readout, the buttons down the right and the dock.
    for (const [x0, y0, x1, y1] of [[0, 180, 330, 500], [950, 290, 1280, 640]]) {
      for (let y = y0; y < y1; ++y) {
        for (let x = x0; x < x1; ++x) {
          const i = 4 * (y * first.width + x);
          const lum = (d) => d[i] + d[i + 1] + d[i + 2];
          if (lum(first.data) < 150) continue;
          ++starry;
          if (lum(second.data) < 100) ++gone;
        }
      }
    }
    return starry ? gone / starry : 0;
  }, [before.toString('base64'), after.toString('base64')]);
}

// Counts of pixels in a box of a screenshot that pass each named colour test, and where the
// passing pixels lie on average.
async function look(name, box = [0, 0, kWidth, kHeight]) {
  return lookAt(page, name, box);
}

async function lookAt(tab, name, box = [0, 0, kWidth, kHeight]) {
  const png = await tab.screenshot({ path: path.join(shots, `${name}.png`) });
  return tab.evaluate(async ([data, box]) => {
    const image = await createImageBitmap(await (await fetch('data:image/png;base64,' + data)).blob());
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const [x0, y0, x1, y1] = box;
    const pixels = context.getImageData(x0, y0, x1 - x0, y1 - y0).data;
    const tests = {
      bright: (r, g, b) => r + g + b > 300,
      sun: (r, g, b) => r > 200 && g > 150 && b < 140,
      // Earth's blues and greens, unlike the sun's yellow glow and the white stars.
      cool: (r, g, b) => b > r + 15 && g + b > 60,
    };
    const result = {};
    for (const [key, passes] of Object.entries(tests)) {
      let count = 0, sx = 0, sy = 0;
      for (let i = 0; i < pixels.length; i += 4) {
        if (!passes(pixels[i], pixels[i + 1], pixels[i + 2])) continue;
        const p = i / 4;
        ++count;
        sx += x0 + (p % (x1 - x0));
        sy += y0 + Math.floor(p / (x1 - x0));
      }
      result[key] = { count, x: count ? sx / count : NaN, y: count ? sy / count : NaN };
    }
    return result;
  }, [png.toString('base64'), box]);
}

async function storedOrbitAhead() {
  return page.evaluate(() => {
    const file = '/orrery/persistent/orbit_ahead.txt';
    return FS.analyzePath(file).exists ? FS.readFile(file, { encoding: 'utf8' }) : null;
  });
}

async function storedSettings() {
  return page.evaluate(() => {
    const file = '/orrery/persistent/gamesave.save';
    return FS.analyzePath(file).exists ? Array.from(FS.readFile(file)) : null;
  });
}

function decodeNatively(bytes) {
  const dir = mkdtempSync(path.join(tmpdir(), 'orrery-settings-'));
  try {
    writeFileSync(path.join(dir, 'gamesave.save'), Buffer.from(bytes));
    return execFileSync(nativeLab, ['settings', '--file', path.join(dir, 'gamesave.save')]).toString();
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

test('the page loads to the web menu, full window in device pixels', async () => {
  await load();
  assert.equal(await page.evaluate(() => window.orreryBuild), 'threads', 'an isolated page runs the threads build');
  const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height, devicePixelRatio]);
  assert.deepEqual(size, [kWidth * size[2], kHeight * size[2], size[2]]);
  assert.equal(await page.locator('#loading').isVisible(), false);
  const menu = await look('menu');
  assert.ok(menu.bright.count > 2000, 'the title and buttons are drawn');
  assert.ok(Math.abs(menu.bright.x - kWidth / 2) < 80, 'the menu stands in the middle');
  await page.setViewportSize({ width: 900, height: 600 });
  await page.waitForTimeout(500);
  assert.deepEqual(await page.evaluate(() => [Module.canvas.width, Module.canvas.height]),
    [900 * size[2], 600 * size[2]]);
  await page.setViewportSize({ width: kWidth, height: kHeight });
  await page.waitForTimeout(500);
});

test('the sound switch is saved to the browser\'s storage', async () => {
  assert.equal(await storedSettings(), null, 'a fresh browser has no settings');
  const stored = page.evaluate(() => new Promise((resolve) => window.addEventListener('orrery-stored', resolve, { once: true })));
  await click(640, 420);  // Sound
  await stored;
  assert.match(decodeNatively(await storedSettings()), /volumeOn: false/);
});

test('Start opens the play scene with the sun in the middle', async () => {
  const from = lines.length;
  await click(640, 300);  // Start
  await waitForLine('place: (0.00, 0.00, 0.00)', from);
  await page.waitForTimeout(500);
  const play = await look('play');
  assert.ok(play.sun.count > 150, `the sun is drawn (${play.sun.count} pixels of its colour)`);
  assert.ok(Math.abs(play.sun.x - kWidth / 2) < 30 && Math.abs(play.sun.y - kHeight / 2) < 30);
  emptySpace = await look('play-space', kSpace);
});

test('a planet dragged from the dock joins the system where it is dropped', async () => {
  const from = lines.length;
  const before = await look('before-drop', [380, 280, 520, 420]);
  await drag([291, kHeight - 48], [450, 350]);  // Earth, the dock's third item
  const placed = await waitForLine('place: ', from);
  assert.notEqual(placed, 'place: (0.00, 0.00, 0.00)');
  await page.waitForTimeout(200);
  const after = await look('dropped', [380, 280, 520, 420]);
  assert.ok(after.cool.count > before.cool.count + 60,
    `Earth is drawn near the drop point (${before.cool.count} then ${after.cool.count} pixels of its colours)`);
});

test('F5 puts the saved system into the address, and the address opens it in a fresh page', async () => {
  await page.keyboard.press('F5');
  await page.waitForFunction(() => location.hash.startsWith('#system='), null, { timeout: 20000 });
  const address = page.url();
  assert.ok(address.startsWith(url), 'the page was not reloaded');
  const [saved, carried] = await page.evaluate(async () => {
    const folder = '/orrery/documents/Systems';
    const names = FS.readdir(folder).filter((name) => name.endsWith('.json'));
    const text = FS.readFile(folder + '/' + names[names.length - 1], { encoding: 'utf8' });
    return [text, await OrrerySystemAddress.Decode(OrrerySystemAddress.CodeIn(location.hash))];
  });
  assert.equal(carried, saved, 'the address carries the saved file exactly');
  assert.equal(JSON.parse(saved).planets.length, 2, 'the sun and the dropped Earth');

  const shared = await browser.newPage({ viewport: { width: kWidth, height: kHeight } });
  const sharedErrors = [];
  shared.on('pageerror', (error) => sharedErrors.push(error.message));
  try {
    await shared.goto(address);
    await shared.waitForFunction(() => window.orreryFirstFrameMs !== undefined, null, { timeout: 90000 });
    await shared.waitForTimeout(500);
    const view = await lookAt(shared, 'shared', kSpace);
    assert.ok(view.sun.count > 150, `the shared system opens in the play scene (${view.sun.count})`);
    assert.ok(view.cool.count > emptySpace.cool.count + 20,
      `the dropped Earth is there (${emptySpace.cool.count} then ${view.cool.count} pixels of its colours)`);
  } finally {
    await shared.close();
  }
  assert.deepEqual(sharedErrors, []);
});

test('a damaged system in the address is refused with one line and the menu opens', async () => {
  const damaged = await browser.newPage({ viewport: { width: kWidth, height: kHeight } });
  const said = [];
  damaged.on('console', (message) => said.push(message.text()));
  try {
    await damaged.goto(url + '#system=AAAA-not_deflate');
    await damaged.waitForFunction(() => window.orreryFirstFrameMs !== undefined, null, { timeout: 90000 });
    await damaged.waitForTimeout(300);
    assert.equal(said.filter((line) => line.startsWith('System in the address not loaded: ')).length, 1,
      said.join(' | '));
    const menu = await lookAt(damaged, 'damaged');
    assert.ok(menu.sun.count < 2000 && menu.bright.count > 2000, 'the menu, not a play scene');
  } finally {
    await damaged.close();
  }
});

test('a swipe over space launches a comet', async () => {
  const from = lines.length;
  await drag([300, 150], [420, 100], 6);
  await waitForLine('add comet? ', from);
  await page.waitForTimeout(400);
  await look('comet');
});

test('the O key\'s choice of the orbit ahead is saved to the browser\'s storage', async () => {
  const settings = await storedSettings();
  const stored = page.evaluate(() => new Promise((resolve) => window.addEventListener('orrery-stored', resolve, { once: true })));
  await page.keyboard.press('KeyO');
  await stored;
  assert.equal(await storedOrbitAhead(), 'off\n');
  assert.deepEqual(await storedSettings(), settings, 'the settings file is left as it was');
});

test('in camera mode the mouse orbits the view', async () => {
  await click(1180, 32);  // Cam Mode
  await page.waitForTimeout(400);
  const first = await page.screenshot({ path: path.join(shots, 'camera-before.png') });
  await page.waitForTimeout(400);
  const still = await page.screenshot();
  assert.ok(await starsMoved(first, still) < 0.2, 'the stars hold still while nothing turns the view');
  await drag([640, 360], [900, 480], 12);
  await page.waitForTimeout(400);
  const turned = await page.screenshot({ path: path.join(shots, 'camera-after.png') });
  assert.ok(await starsMoved(first, turned) > 0.5, 'the stars moved as the view turned');
});

test('a reload finds the settings kept', async () => {
  const saved = await storedSettings();
  assert.ok(saved);
  await load();
  assert.deepEqual(await storedSettings(), saved);
  assert.match(decodeNatively(saved), /volumeOn: false/);
  assert.equal(await storedOrbitAhead(), 'off\n', 'the orbit ahead stays hidden');
});

test('the page ran without errors', () => {
  assert.deepEqual(errors, []);
});
