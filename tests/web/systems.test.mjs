// The Systems list of the web build in Debian's chromium: every shipped system starts from it;
// a system saved in this browser is in the list after a reload; its card copies a link that
// opens it in a fresh page; and where the clipboard is refused, the link is shown to copy.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch } from './browser.mjs';
import { serve } from '../../scripts/web/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const kWidth = 1280, kHeight = 720;
const shots = process.env.ORRERY_SHOTS ?? mkdtempSync(path.join(tmpdir(), 'orrery-systems-'));
// The list's order, and each system's planets, each of which says "place: " as it starts.
const kShipped = ['solar_system', 'binary_star', 'collapsing_star', 'shepherded_belt',
  'black_hole_cluster', 'comet_storm'].map((name) => {
  const text = readFileSync(path.resolve(here, '../../systems', name + '.json'), 'utf8');
  return { name, text, planets: JSON.parse(text).planets.length };
});
// At 1280x720 the list has three columns of cards 400 points wide; with the six shipped systems
// and one saved, three rows, centred between the title and the Back button.
const kColumns = [228, 640, 1052], kRows = [259, 367, 475];
const card = (i) => [kColumns[i % 3], kRows[Math.floor(i / 3)]];
const linkOf = (i) => [kColumns[i % 3] + 172, kRows[Math.floor(i / 3)]];

let server, url, browser, context, page;
const lines = [];
const errors = [];

before(async () => {
  ({ server, url } = await serve());
  browser = await launch();
  context = await browser.newContext({ viewport: { width: kWidth, height: kHeight } });
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(url).origin });
  page = await context.newPage();
  page.on('console', (message) => lines.push(message.text()));
  page.on('pageerror', (error) => errors.push(error.message));
});

after(async () => {
  await browser?.close();
  server?.close();
  if (!process.env.ORRERY_SHOTS) rmSync(shots, { recursive: true, force: true });
});

async function load(tab = page, address = url) {
  await tab.goto(address);
  await tab.waitForFunction(() => window.orreryFirstFrameMs !== undefined, null, { timeout: 90000 });
  await tab.waitForTimeout(300);
}

async function waitFor(found, what) {
  for (let waited = 0; waited < 20000; waited += 100) {
    const result = found();
    if (result) return result;
    await page.waitForTimeout(100);
  }
  assert.fail(`${what} (${lines.slice(-8).join(' | ')})`);
}

async function click([x, y]) {
  await page.mouse.move(x, y);
  await page.waitForTimeout(80);
  await page.mouse.down();
  await page.waitForTimeout(80);
  await page.mouse.up();
  await page.waitForTimeout(250);
}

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

// Pixels of the sun's colour and of Earth's blues in the play's space.
async function bodiesIn(tab, name) {
  const png = await tab.screenshot({ path: path.join(shots, `${name}.png`) });
  return tab.evaluate(async (data) => {
    const image = await createImageBitmap(await (await fetch('data:image/png;base64,' + data)).blob());
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 80, image.width, image.height - 190).data;
    let sun = 0, cool = 0;
    for (let i = 0; i < pixels.length; i += 4) {
      const [r, g, b] = [pixels[i], pixels[i + 1], pixels[i + 2]];
      if (r > 200 && g > 150 && b < 140) ++sun;
      if (b > r + 15 && g + b > 60) ++cool;
    }
    return { sun, cool };
  }, png.toString('base64'));
}

let saved;

test('a system saved in this browser is in the list after a reload', async () => {
  await load();
  await click([640, 300]);  // Start
  await drag([291, kHeight - 48], [450, 350]);  // Earth
  const stored = page.evaluate(() => new Promise((resolve) =>
    window.addEventListener('orrery-stored', resolve, { once: true })));
  await page.keyboard.press('F5');
  await stored;
  saved = await page.evaluate(() => {
    const folder = '/orrery/documents/Systems';
    const name = FS.readdir(folder).filter((n) => n.endsWith('.json')).pop();
    return { name, text: FS.readFile(folder + '/' + name, { encoding: 'utf8' }) };
  });
  assert.equal(JSON.parse(saved.text).planets.length, 2, 'the sun and the dropped Earth');

  await load();  // the address without the system: the menu
  await click([640, 240]);  // Systems
  await page.waitForTimeout(500);
  await page.screenshot({ path: path.join(shots, 'list.png') });
  // The saved card, first after the shipped ones, copies its own file as a link.
  const from = lines.length;
  await click(linkOf(6));
  const told = await waitFor(() => lines.slice(from).find((l) => l.startsWith('Link to ')), 'no word of the link');
  const title = saved.name.slice(7, 17) + ' ' + saved.name.slice(18, 26).replace(/-/g, ':');
  assert.equal(told, `Link to ${title} copied`);
  const link = await page.evaluate(() => navigator.clipboard.readText());
  assert.ok(link.startsWith(url.split('#')[0] + '#system='), link.slice(0, 80));
  const carried = await page.evaluate((l) => OrrerySystemAddress.Decode(OrrerySystemAddress.CodeIn(new URL(l).hash)), link);
  assert.equal(carried, saved.text, 'the link carries the saved file exactly');
  saved.link = link;
});

test('the copied link opens the saved system in a fresh page', async () => {
  const fresh = await context.newPage();
  const freshErrors = [];
  fresh.on('pageerror', (error) => freshErrors.push(error.message));
  try {
    await load(fresh, saved.link);
    await fresh.waitForTimeout(500);
    const view = await bodiesIn(fresh, 'opened-link');
    assert.ok(view.sun > 150, `the play scene with the sun (${view.sun} pixels)`);
    assert.ok(view.cool > 20, `and the dropped Earth (${view.cool} pixels)`);
  } finally {
    await fresh.close();
  }
  assert.deepEqual(freshErrors, []);
});

test('where the clipboard is refused, the link is shown to copy by hand', async () => {
  await page.evaluate(() => {
    navigator.clipboard.writeText = () => Promise.reject(new Error('not allowed'));
  });
  const from = lines.length;
  await click(linkOf(0));  // the solar system
  await waitFor(() => lines.slice(from).find((l) => l.startsWith('Link to Solar system shown at the top')), 'no fallback');
  assert.equal(await page.locator('#share').isVisible(), true);
  const link = await page.locator('#share-link').inputValue();
  const carried = await page.evaluate((l) => OrrerySystemAddress.Decode(OrrerySystemAddress.CodeIn(new URL(l).hash)), link);
  assert.equal(carried, kShipped[0].text);
  await page.screenshot({ path: path.join(shots, 'link-box.png') });
  await page.click('#share-close');
  assert.equal(await page.locator('#share').isVisible(), false);
});

test('every shipped system starts from the list', async () => {
  for (let i = 0; i < kShipped.length; ++i) {
    const from = lines.length;
    await click(card(i));
    const placed = await waitFor(() => {
      const got = lines.slice(from).filter((l) => l.startsWith('place: '));
      return got.length >= kShipped[i].planets ? got : null;
    }, `${kShipped[i].name} did not start`);
    await page.waitForTimeout(400);
    assert.equal(placed.length, kShipped[i].planets, kShipped[i].name);
    const view = await bodiesIn(page, 'started-' + kShipped[i].name);
    assert.ok(view.sun > 20 || kShipped[i].name === 'black_hole_cluster',
      `${kShipped[i].name} shows its star (${view.sun} pixels)`);
    await page.keyboard.press('Escape');  // back to the menu
    await page.waitForTimeout(400);
    await click([640, 240]);  // Systems
    await page.waitForTimeout(300);
  }
});

test('the page ran without errors', () => {
  assert.deepEqual(errors, []);
});
