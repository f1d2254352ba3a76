// The integration cycle of the WebAssembly lab under node, on each vector form it has, beside the
// native lab on one thread: a sun, 100 planets, 10,000 asteroids and 100 comets laid out as
// orrery_bench lays them (nothing merges or is swallowed while it runs). Each figure is a
// difference of two runs, so that start-up and reading the scenario cancel out: a cycle is
// (3 cycles a frame - 1 cycle a frame) / 2 over the same frames, a frame is (more frames - fewer
// frames). Medians of interleaved runs. Prints figures; asserts nothing. Run by
// scripts/bench-web.sh, or alone after scripts/build-web.sh and scripts/build.sh.
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const webLab = process.env.ORRERY_WEB_LAB ?? path.join(root, 'build-web/bin/orrery-lab.js');
const nativeLab = process.env.ORRERY_NATIVE_LAB ?? path.join(root, 'build/bin/orrery-lab');
const kRuns = Number(process.env.ORRERY_BENCH_RUNS ?? 5);
const [kPlanets, kAsteroids, kComets] = (process.env.ORRERY_BENCH_SCALE ?? '101,10000,100').split(',').map(Number);
const kFewer = 20, kMore = 120;

function system(frames, cyclesPerDraw) {
  const planets = [{ title: 'Sun', isStar: true, mass: 333000, scale: 1 }];
  for (let i = 1; i < kPlanets; ++i) {
    const angle = 0.7 * i, r = 3 + 0.8 * i;
    planets.push({ title: 'p', mass: 1, scale: 0.01, x: r * Math.cos(angle) / 1.5, y: r * Math.sin(angle) / 1.5 });
  }
  const asteroids = [];
  for (let i = 0; i < kAsteroids; ++i) {
    const angle = 0.01 * i, r = 200 + 600 * i / kAsteroids;
    asteroids.push({ x: r * Math.cos(angle), y: r * Math.sin(angle) });
  }
  const comets = [];
  for (let i = 0; i < kComets; ++i) {
    const angle = 0.37 * i, r = 60 + 0.1 * i;
    comets.push({ x: r * Math.cos(angle), y: r * Math.sin(angle), vx: 0.05 * (i % 7) });
  }
  return JSON.stringify({ platform: 'mobile', seed: 3, cyclesPerDraw, planets, asteroids, comets,
    steps: [{ do: 'run', frames }] });
}

const labs = [
  ...['scalar', 'simd128'].map((isa) => ({ name: `web ${isa}`, program: process.execPath, args: [webLab, 'run', '-', '--isa', isa] })),
  ...['scalar', 'sse', 'avx2'].map((isa) => ({ name: `native ${isa}`, program: nativeLab, args: ['run', '-', '--isa', isa, '--threads', '1'] })),
];

function seconds(lab, scenario) {
  const start = process.hrtime.bigint();
  const run = spawnSync(lab.program, lab.args, { input: scenario, maxBuffer: 1 << 28 });
  const elapsed = Number(process.hrtime.bigint() - start) / 1e9;
  if (run.status !== 0) throw new Error(`${lab.name}: ${run.stderr}`);
  return { elapsed, output: run.stdout.toString() };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const scenarios = { fewer: system(kFewer, 1), more: system(kMore, 1), triple: system(kMore, 3) };
const times = new Map(labs.map((lab) => [lab.name, { fewer: [], more: [], triple: [] }]));
const outputs = new Map();
for (let run = 0; run < kRuns; ++run) {
  for (const lab of labs) {
    for (const [key, scenario] of Object.entries(scenarios)) {
      const { elapsed, output } = seconds(lab, scenario);
      times.get(lab.name)[key].push(elapsed);
      if (!outputs.has(key)) outputs.set(key, output);
      if (outputs.get(key) !== output) throw new Error(`${lab.name} printed other bytes for ${key}`);
    }
  }
}

console.log(`(${kPlanets}, ${kAsteroids}, ${kComets}): node ${process.version}, medians of ${kRuns} interleaved runs`);
console.log('lab              cycle ms  frame ms  pp pairs/s  planet prs/s');
const pairs = kPlanets * (kAsteroids + kComets), planetPairs = kPlanets * (kPlanets - 1);
const rows = new Map();
for (const lab of labs) {
  const t = times.get(lab.name);
  const cycle = (median(t.triple) - median(t.more)) / (2 * kMore) * 1e3;
  const frame = (median(t.more) - median(t.fewer)) / (kMore - kFewer) * 1e3;
  rows.set(lab.name, cycle);
  const rate = (n) => (n / cycle * 1e3).toExponential(2);
  console.log(`${lab.name.padEnd(16)} ${cycle.toFixed(3).padStart(8)}  ${frame.toFixed(3).padStart(8)}  ` +
    `${rate(pairs).padStart(10)}  ${rate(planetPairs).padStart(12)}`);
}
console.log(`web simd128 against web scalar: ${(rows.get('web scalar') / rows.get('web simd128')).toFixed(2)} times as fast a cycle`);
