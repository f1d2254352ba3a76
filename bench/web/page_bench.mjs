// The web build in headless chromium on software WebGL: the time from asking for the page to
// its first drawn frame of "intro web", the same for a saved system of N asteroids (100,000
// unless ORRERY_BENCH_ASTEROIDS says), and frames per second in its play scene, uncapped.
// Prints figures; asserts nothing. Run by scripts/bench-web.sh.
import { launch } from '../../tests/web/browser.mjs';
import { serve } from '../../scripts/web/serve.mjs';

const kRuns = Number(process.env.ORRERY_BENCH_RUNS ?? 5);
const kSeconds = Number(process.env.ORRERY_BENCH_SECONDS ?? 8);
const kAsteroids = Number(process.env.ORRERY_BENCH_ASTEROIDS ?? 100000);

// The sun, a few planets and 10,000 asteroids on circular orbits. A stored velocity points
// against the motion, since the time step is negative.
function crowdedSystem() {
  const g = 1.16e-4, sunMass = 333000;
  const orbit = (r, a) => {
    const speed = Math.sqrt(g * sunMass / r);
    return { x: r * Math.cos(a), y: r * Math.sin(a), z: 0, vx: speed * Math.sin(a), vy: -speed * Math.cos(a) };
  };
  const planets = [{ title: 'Sun', isStar: true, mass: sunMass, scale: 1, x: 0, y: 0, z: 0, vx: 0, vy: 0, novad: false }];
  for (const [title, mass, scale, r] of [['Earth', 1, 0.16, 4], ['Jupiter', 317.8, 0.4, 10], ['Mars', 0.107, 0.12, 6]]) {
    planets.push({ title, isStar: false, mass, scale, novad: false, ...orbit(r, r) });
  }
  const asteroids = [];
  const print = (v) => Number(Math.fround(v).toPrecision(8));  // as the game saves floats
  for (let i = 0; i < kAsteroids; ++i) {
    const body = orbit(7 + 1.5 * ((i * 7919) % 10000) / 10000, i * 2.399963);
    for (const key of Object.keys(body)) body[key] = print(body[key]);
    asteroids.push(body);
  }
  return JSON.stringify({ platform: 'webgl', deltaT: -0.02, cyclesPerDraw: 1, camOffset: [0, 0], planets, asteroids, comets: [] });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const { server, url } = await serve(undefined, 0, { '/crowded.json': crowdedSystem() });
const browser = await launch();
try {
  const loads = [];
  for (let run = 0; run < kRuns; ++run) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.orreryFirstFrameMs !== undefined, null, { timeout: 120000 });
    loads.push(await page.evaluate(() => window.orreryFirstFrameMs));
    await context.close();
  }
  console.log(`page load to first drawn frame of "intro web": median ${median(loads).toFixed(0)} ms ` +
    `(${loads.map((ms) => ms.toFixed(0)).join(', ')}) over ${kRuns} loads`);

  const opens = [];
  let frames = 0;
  for (let run = 0; run < 3; ++run) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const page = await context.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    await page.goto(url + '?scenario=crowded.json&seed=1');
    await page.waitForFunction(() => window.orreryFirstFrameMs !== undefined, null, { timeout: 120000 });
    opens.push(await page.evaluate(() => window.orreryFirstFrameMs));
    const refused = lines.find((line) => line.includes('scenario refused') || line.startsWith('Scenario not loaded'));
    if (refused) throw new Error(refused);
    if (run === 0) {
      await page.waitForTimeout(2000);
      frames = await page.evaluate(async (seconds) => {
        const first = Browser.mainLoop.currentFrameNumber, start = performance.now();
        await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
        return (Browser.mainLoop.currentFrameNumber - first) / ((performance.now() - start) / 1000);
      }, kSeconds);
      await page.screenshot({ path: process.env.ORRERY_BENCH_SHOT ?? '/dev/null' }).catch(() => {});
    }
    await context.close();
  }
  console.log(`a saved system of ${kAsteroids} asteroids, asking for the page to its first drawn play ` +
    `frame: median ${median(opens).toFixed(0)} ms (${opens.map((ms) => ms.toFixed(0)).join(', ')}); ` +
    `beyond the menu's ${(median(opens) - median(loads)).toFixed(0)} ms`);
  console.log(`play scene with ${kAsteroids} asteroids, 1280x720: ${frames.toFixed(1)} frames per second ` +
    `over ${kSeconds} s`);
} finally {
  await browser.close();
  server.close();
}
