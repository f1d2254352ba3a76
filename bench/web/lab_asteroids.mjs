// What a listed asteroid costs the WebAssembly lab under node beside the native lab: a scenario
// of a sun and N listed asteroids, run for one frame, less the same run with none, so that
// start-up cancels out. Two lists: numbers as a script prints doubles (17 digits) and as the
// game saves floats (up to 9). Medians of interleaved runs; prints figures, asserts nothing. Run
// by scripts/bench-web.sh, or alone after scripts/build-web.sh and scripts/build.sh.
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const webLab = process.env.ORRERY_WEB_LAB ?? path.join(root, 'build-web/bin/orrery-lab.js');
const nativeLab = process.env.ORRERY_NATIVE_LAB ?? path.join(root, 'build/bin/orrery-lab');
const kRuns = Number(process.env.ORRERY_BENCH_RUNS ?? 5);
const kAsteroids = Number(process.env.ORRERY_BENCH_ASTEROIDS ?? 100000);

function scenario(count, digits) {
  const planets = [{ title: 'Sun', isStar: true, mass: 333000, scale: 1 }];
  const asteroids = [];
  const print = (value) => (digits ? Number(Math.fround(value).toPrecision(digits)) : value);
  for (let i = 0; i < count; ++i) {
    const angle = 0.01 * i, r = 200 + 600 * i / count;
    asteroids.push({ x: print(r * Math.cos(angle)), y: print(r * Math.sin(angle)), vx: print(1e-3 * Math.sin(i)) });
  }
  return JSON.stringify({ platform: 'mobile', seed: 3, planets, asteroids, comets: [], steps: [{ do: 'run', frames: 1 }] });
}

const labs = [
  { name: 'native', program: nativeLab, args: ['run', '-', '--threads', '1'] },
  { name: 'web', program: process.execPath, args: [webLab, 'run', '-'] },
];

function seconds(lab, input) {
  const start = process.hrtime.bigint();
  const run = spawnSync(lab.program, lab.args, { input, maxBuffer: 1 << 30 });
  const elapsed = Number(process.hrtime.bigint() - start) / 1e9;
  if (run.status !== 0) throw new Error(`${lab.name}: ${run.stderr}`);
  return { elapsed, output: run.stdout };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const inputs = { empty: scenario(0, 0), doubles: scenario(kAsteroids, 0), floats: scenario(kAsteroids, 8) };
const times = new Map(labs.map((lab) => [lab.name, { empty: [], doubles: [], floats: [] }]));
for (let run = 0; run < kRuns; ++run) {
  for (const [key, input] of Object.entries(inputs)) {
    const outputs = labs.map((lab) => {
      const { elapsed, output } = seconds(lab, input);
      times.get(lab.name)[key].push(elapsed);
      return output;
    });
    if (!outputs[0].equals(outputs[1])) throw new Error(`the two labs printed different bytes for ${key}`);
  }
}

console.log(`${kAsteroids} listed asteroids, one frame: node ${process.version}, medians of ${kRuns} interleaved runs`);
console.log('list      native s  web s   native beyond empty  web beyond empty  web / native');
for (const key of ['empty', 'doubles', 'floats']) {
  const [n, w] = labs.map((lab) => median(times.get(lab.name)[key]));
  const [n0, w0] = labs.map((lab) => median(times.get(lab.name).empty));
  const beyond = key === 'empty' ? '' : `${(n - n0).toFixed(3).padStart(19)}  ${(w - w0).toFixed(3).padStart(16)}  ` +
    `${((w - w0) / (n - n0)).toFixed(2).padStart(12)}`;
  console.log(`${key.padEnd(8)} ${n.toFixed(3).padStart(9)} ${w.toFixed(3).padStart(6)}   ${beyond}`);
}
