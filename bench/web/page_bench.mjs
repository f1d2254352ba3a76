// The web build in headless chromium on software WebGL, on one thread and with threads (the page
// cross-origin isolated), in turn: the time from asking for the page to its first drawn frame
// of "intro web", the same for a saved system of N asteroids (100,000 unless
// ORRERY_BENCH_ASTEROIDS says), and frames per second in its play scene, uncapped. Each line
// names the build the page said it ran. ORRERY_BENCH_BUILDS=threads (or "one thread") measures
// one alone; ORRERY_BENCH_TREES=NAME=FOLDER,NAME=FOLDER serves each folder's page (build-web/bin
// of two commits, say) and takes them in turn too. Prints figures; asserts nothing. Run by
// scripts/bench-web.sh.
import { launch } from '../../tests/web/browser.mjs';
import { serve, kWebBin } from '../../scripts/web/serve.mjs';

const kRuns = Number(process.env.ORRERY_BENCH_RUNS ?? 5);
const kSeconds = Number(process.env.ORRERY_BENCH_SECONDS ?? 8);
const kAsteroids = Number(process.env.ORRERY_BENCH_ASTEROIDS ?? 100000);
const kRounds = Number(process.env.ORRERY_BENCH_ROUNDS ?? 3);
const kBuilds = [{ name: 'one thread', query: 'threads=0' }, { name: 'threads', query: 'threads=1' }]
  .filter((build) => (process.env.ORRERY_BENCH_BUILDS ?? 'one thread,threads').split(',').includes(build.name));
const kTrees = (process.env.ORRERY_BENCH_TREES ?? `=${kWebBin}`).split(',').map((tree) => {
  const [name, folder] = tree.split('=');
  return { name, folder };
});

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
const list = (values, digits = 0) => values.map((v) => v.toFixed(digits)).join(', ');

// Opens `address` in a fresh 1280x720 page; resolves to the page, its context and what it logged
// once it has drawn its first frame, and checks that it ran the build it was asked for.
async function open(browser, address, build) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  await page.goto(address);
  await page.waitForFunction(() => window.orreryFirstFrameMs !== undefined, null, { timeout: 120000 });
  const ran = await page.evaluate(() => window.orreryBuild);
  if (ran !== build.name) throw new Error(`asked for the ${build.name} build, the page ran "${ran}"`);
  return { context, page, lines, firstFrameMs: await page.evaluate(() => window.orreryFirstFrameMs) };
}

// Frames per second over kSeconds, and where a frame's time went, in ms: the game's whole
// frame, and of it the renderer's own work, its GL calls and the swap.
async function framesPerSecond(page) {
  return page.evaluate(async (seconds) => {
    // A page built before the game told its costs gives its frame count alone.
    const costs = () => (typeof Module._orrery_frame_costs === 'function'
      ? JSON.parse(UTF8ToString(Module._orrery_frame_costs()))
      : { framesRun: Browser.mainLoop.currentFrameNumber, framesDrawn: NaN });
    const first = costs(), start = performance.now();
    await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
    const last = costs(), elapsed = (performance.now() - start) / 1000;
    const run = last.framesRun - first.framesRun, drawn = last.framesDrawn - first.framesDrawn;
    const per = (key, frames) => (last[key] - first[key]) / frames;
    return { rate: run / elapsed, frame: per('frameMs', run), renderer: per('rendererMs', drawn),
      glCalls: per('glCallsMs', drawn), swap: per('swapMs', drawn) };
  }, kSeconds);
}

// The browser's loop calls a frame at each display refresh, 60 a second here; the uncapped
// rate has it call the next frame as soon as the last one returns (emscripten's setImmediate
// timing).
const kUncapped = 2;

// Each round takes the builds in turn, the other one first every second round, so that a change
// in the host's load falls on both.
const kVariants = kTrees.flatMap((tree) => kBuilds.map((build) =>
  ({ ...build, label: tree.name ? `${tree.name}, ${build.name}` : build.name, tree })));
const inTurn = (round) => (round % 2 === 0 ? kVariants : [...kVariants].reverse());

const crowded = crowdedSystem();
for (const tree of kTrees) {
  Object.assign(tree, await serve(tree.folder, 0, { '/crowded.json': crowded }));
}
const browser = await launch();
try {
  const loads = new Map(kVariants.map((v) => [v.label, []]));
  for (let run = 0; run < kRuns; ++run) {
    for (const build of inTurn(run)) {
      const { context, firstFrameMs } = await open(browser, `${build.tree.url}?${build.query}`, build);
      loads.get(build.label).push(firstFrameMs);
      await context.close();
    }
  }
  const opens = new Map(kVariants.map((v) => [v.label, []]));
  const capped = new Map(kVariants.map((v) => [v.label, []]));
  const uncapped = new Map(kVariants.map((v) => [v.label, []]));
  for (let round = 0; round < kRounds; ++round) {
    for (const build of inTurn(round)) {
      const { context, page, lines, firstFrameMs } =
        await open(browser, `${build.tree.url}?${build.query}&scenario=crowded.json&seed=1`, build);
      const refused = lines.find((line) => line.includes('scenario refused') || line.startsWith('Scenario not loaded'));
      if (refused) throw new Error(refused);
      opens.get(build.label).push(firstFrameMs);
      await page.waitForTimeout(2000);
      capped.get(build.label).push(await framesPerSecond(page));
      await page.evaluate((mode) => _emscripten_set_main_loop_timing(mode, 0), kUncapped);
      await page.waitForTimeout(1000);
      uncapped.get(build.label).push(await framesPerSecond(page));
      if (round === 0 && process.env.ORRERY_BENCH_SHOT) {
        await page.screenshot({ path: process.env.ORRERY_BENCH_SHOT.replace(/\.png$/, `-${build.label.replace(/[ ,]+/g, '-')}.png`) });
      }
      await context.close();
    }
  }
  const rates = (runs) => `median ${median(runs.map((r) => r.rate)).toFixed(1)} (${list(runs.map((r) => r.rate), 1)})`;
  const costs = (runs) => {
    const m = (key) => median(runs.map((r) => r[key])).toFixed(2);
    return `frame ${m('frame')} ms: renderer ${m('renderer')}, GL calls ${m('glCalls')}, swap ${m('swap')}`;
  };
  for (const build of kVariants) {
    const load = loads.get(build.label), opened = opens.get(build.label);
    console.log(`${build.label} (the page said "${build.name}"):`);
    console.log(`  page load to first drawn frame of "intro web": median ${median(load).toFixed(0)} ms ` +
      `(${list(load)}) over ${kRuns} loads`);
    console.log(`  a saved system of ${kAsteroids} asteroids, asking for the page to its first drawn play ` +
      `frame: median ${median(opened).toFixed(0)} ms (${list(opened)}); beyond the menu's ` +
      `${(median(opened) - median(load)).toFixed(0)} ms`);
    console.log(`  play scene with ${kAsteroids} asteroids, 1280x720, frames per second over ${kSeconds} s ` +
      `in each of ${kRounds} rounds:`);
    console.log(`    at the display's rate: ${rates(capped.get(build.label))}; ${costs(capped.get(build.label))}`);
    console.log(`    uncapped: ${rates(uncapped.get(build.label))}; ${costs(uncapped.get(build.label))}`);
  }
} finally {
  await browser.close();
  for (const tree of kTrees) tree.server.close();
}
