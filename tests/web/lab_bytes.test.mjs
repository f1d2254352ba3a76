// orrery-lab compiled to WebAssembly and run by node prints the same bytes as the native one:
// the scenarios of scenarios/ and a seeded spread of generated ones, each run both ways.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { generatedCases, swarmScenario } from './scenario_generator.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const nativeLab = process.env.ORRERY_NATIVE_LAB ?? path.join(root, 'build/bin/orrery-lab');
const webLab = process.env.ORRERY_WEB_LAB ?? path.join(root, 'build-web/bin/orrery-lab.js');
const scenarioDir = path.join(here, 'scenarios');

function run(program, args, input) {
  return new Promise((resolve, reject) => {
    const child = spawn(program, args, { stdio: ['pipe', 'pipe', 'pipe'] });
    const out = [], err = [];
    child.stdout.on('data', (d) => out.push(d));
    child.stderr.on('data', (d) => err.push(d));
    child.on('error', reject);
    child.on('close', (status) => resolve({ status, stdout: Buffer.concat(out), stderr: Buffer.concat(err).toString() }));
    // A command that reads no input may be gone before its input is written.
    child.stdin.on('error', () => {});
    child.stdin.end(input ?? '');
  });
}

const native = (args, input) => run(nativeLab, args, input);
const web = (args, input) => run(process.execPath, [webLab, ...args], input);

// run and play write into a scratch folder whose name can show in the report (the save
// control's message), so both builds get the same fresh folder, one after the other.
async function bothWays(args, input) {
  const scratch = ['run', 'play'].includes(args[0]) && !args.includes('--data-dir');
  const dir = scratch ? mkdtempSync(path.join(tmpdir(), 'orrery-lab-both-')) : null;
  const withDir = scratch ? [...args, '--data-dir', dir] : args;
  try {
    const n = await native(withDir, input);
    if (scratch) {
      rmSync(dir, { recursive: true, force: true });
      mkdirSync(dir);
    }
    const w = await web(withDir, input);
    assert.equal(n.status, 0, `native ${args.join(' ')}: ${n.stderr}`);
    assert.equal(w.status, 0, `web ${args.join(' ')}: ${w.stderr}`);
    assert.ok(n.stdout.length > 0);
    assert.ok(n.stdout.equals(w.stdout), `${args.join(' ')}: the two builds print different bytes`);
    return n.stdout.toString();
  } finally {
    if (scratch) rmSync(dir, { recursive: true, force: true });
  }
}

const bothWaysJson = async (args, input) => JSON.parse(await bothWays(args, input));

// A run of jobs at most `width` at a time, so that a two-core machine is not swamped.
async function inTurn(jobs, width = 4) {
  const results = [];
  let next = 0;
  const worker = async () => {
    while (next < jobs.length) {
      const i = next++;
      results[i] = await jobs[i]();
    }
  };
  await Promise.all(Array.from({ length: width }, worker));
  return results;
}

const bodies = (r) => r.planets.length + r.asteroids.length + r.comets.length;

test('the scenario files give the same bytes, and each shows what it is named after', async () => {
  const expectations = {
    'merges.json': (r, s) => assert.ok(r.planets.length < s.planets.length + s.steps.filter((x) => x.do === 'addPlanet').length),
    'collapses.json': (r) => assert.ok(r.planets.some((p) => p.novad), 'a star collapsed'),
    'escapes.json': (r, s) => assert.ok(bodies(r) < s.planets.length + s.asteroids.length + 5, 'bodies escaped'),
    'comets.json': (r) => assert.ok(r.comets.length >= 1),
    'belts.json': (r) => assert.ok(r.asteroids.length > 40, 'a belt and a cluster were seeded'),
    'play_web_mouse.play.json': (r) => {
      assert.equal(r.scene, 'main web');
      assert.ok(r.game.dragged && r.game.swiped && r.game.objectsAdded >= 2 && r.game.cometsAdded >= 1);
      assert.ok(r.log.some((line) => line.startsWith('add comet? ')));
    },
  };
  const files = readdirSync(scenarioDir).filter((f) => f.endsWith('.json')).sort();
  assert.deepEqual(files, Object.keys(expectations).sort());
  await inTurn(files.map((file) => async () => {
    const scenario = JSON.parse(readFileSync(path.join(scenarioDir, file), 'utf8'));
    const command = file.endsWith('.play.json') ? 'play' : 'run';
    const result = await bothWaysJson([command, path.join(scenarioDir, file)]);
    expectations[file](result, scenario);
  }));
  await bothWays(['run', path.join(root, 'examples/solar_system.json')]);
});

test('generated scenarios and scripts give the same bytes read from standard input', async () => {
  const cases = generatedCases(Number(process.env.ORRERY_GENERATED ?? 6));
  const results = await inTurn(cases.map((c) => () => bothWaysJson([c.command, '-'], c.json)));
  const seen = (family, predicate) => cases.some((c, i) => c.family === family && predicate(results[i], JSON.parse(c.json)));
  assert.ok(seen('merges', (r, s) => r.planets.length < 1 + s.steps.filter((x) => x.do === 'addPlanet').length), 'some drops merged');
  assert.ok(seen('collapses', (r) => r.planets.some((p) => p.novad)), 'some star collapsed');
  assert.ok(seen('escapes', (r, s) => r.planets.length < s.planets.length), 'some planet escaped');
  assert.ok(seen('comets', (r) => r.comets.length > 0), 'some comet flew on');
  assert.ok(seen('belts', (r) => r.asteroids.length > 20), 'belts were seeded');
  assert.ok(seen('mouse', (r) => r.game.dragged && r.game.swiped), 'the mouse dragged and swiped');
  assert.ok(seen('touch', (r) => r.game.objectsAdded > 0), 'fingers dropped bodies');
});

test('the web build\'s vector forms give the desktop\'s bytes on thousands of bodies', async () => {
  const scenario = swarmScenario();
  const json = JSON.stringify(scenario);
  const runs = await inTurn([
    () => native(['run', '-'], json),
    () => web(['run', '-'], json),
    () => web(['run', '-', '--isa', 'simd128'], json),
    () => web(['--isa', 'scalar', 'run', '-'], json),
  ]);
  for (const r of runs) assert.equal(r.status, 0, r.stderr);
  const names = ['the web build\'s default', '--isa simd128', '--isa scalar'];
  runs.slice(1).forEach((r, i) => assert.ok(r.stdout.equals(runs[0].stdout), `${names[i]} prints other bytes than the desktop`));
  const result = JSON.parse(runs[0].stdout.toString());
  const flat = (list) => list.filter((b) => !b.z).length;
  assert.ok(result.planets.length < scenario.planets.length, 'planets merged');
  assert.ok(flat(result.asteroids) < flat(scenario.asteroids), 'asteroids were swallowed');
  assert.ok(result.asteroids.length - flat(result.asteroids) < scenario.asteroids.length - flat(scenario.asteroids), 'asteroids escaped');
  assert.ok(result.comets.length < scenario.comets.length, 'comets were swallowed or escaped');

  const refused = await Promise.all([web(['run', '-', '--isa', 'avx2']), web(['--isa', 'sse', 'run', '-']), native(['run', '-', '--isa', 'simd128'])]);
  for (const [r, isa] of [[refused[0], 'avx2'], [refused[1], 'sse'], [refused[2], 'simd128']]) {
    assert.equal(r.status, 2);
    assert.equal(r.stderr, `orrery-lab: --isa ${isa}: this processor cannot run it; see orrery-lab --help\n`);
  }
  // The one-thread build refuses more threads in one line, and runs on the one it has.
  const [two, one] = await Promise.all([web(['run', '-', '--threads', '2'], json), web(['run', '-', '--threads', '1'], json)]);
  assert.equal(two.status, 2);
  assert.equal(two.stderr, 'orrery-lab: --threads 2: this build runs on one thread; see orrery-lab --help\n');
  assert.ok(one.stdout.equals(runs[0].stdout), '--threads 1 prints the desktop\'s bytes');
});

const threadsLab = path.join(path.dirname(webLab), 'orrery-lab-threads.js');

test('the threads build gives the desktop\'s bytes on any number of threads', { skip: !existsSync(threadsLab) && 'no threads build' }, async () => {
  const json = JSON.stringify(swarmScenario());
  const threads = (args) => run(process.execPath, [threadsLab, ...args], json);
  const runs = await inTurn([() => native(['run', '-'], json), () => threads(['run', '-', '--threads', '1']),
    () => threads(['run', '-', '--threads', '4']), () => threads(['run', '-'])], 2);
  for (const r of runs) assert.equal(r.status, 0, r.stderr);
  runs.slice(1).forEach((r, i) => assert.ok(r.stdout.equals(runs[0].stdout), `threads run ${i} prints other bytes than the desktop`));
});

// Like run, but nothing is read of the output for its first `pause` ms, so that the pipe
// fills and the lab's writes must wait for its reader.
function runReadLate(program, args, input, pause) {
  return new Promise((resolve, reject) => {
    const child = spawn(program, args, { stdio: ['pipe', 'pipe', 'pipe'] });
    const out = [], err = [];
    child.stdout.pause();
    setTimeout(() => {
      child.stdout.on('data', (d) => out.push(d));
      child.stdout.resume();
    }, pause);
    child.stderr.on('data', (d) => err.push(d));
    child.on('error', reject);
    child.on('close', (status) => resolve({ status, stdout: Buffer.concat(out), stderr: Buffer.concat(err).toString() }));
    child.stdin.on('error', () => {});
    child.stdin.end(input ?? '');
  });
}

test('a web lab whose reader falls behind waits for it and prints the whole output', { skip: !existsSync(threadsLab) && 'no threads build' }, async () => {
  const json = JSON.stringify(swarmScenario());
  const whole = await native(['run', '-'], json);
  assert.ok(whole.stdout.length > 1 << 18, 'the output is larger than a pipe holds');
  for (const lab of [webLab, threadsLab]) {
    const late = await runReadLate(process.execPath, [lab, 'run', '-'], json, 1000);
    assert.equal(late.status, 0, `${path.basename(lab)}: ${late.stderr}`);
    assert.ok(late.stdout.equals(whole.stdout), `${path.basename(lab)} printed ${late.stdout.length} of ${whole.stdout.length} bytes`);
  }
});

test('each web lab says which build runs, after the native lab\'s version', { skip: !existsSync(threadsLab) && 'no threads build' }, async () => {
  const [nativeLine, ...webLines] = (await Promise.all([native(['--version']), web(['--version']),
    run(process.execPath, [threadsLab, '--version'])])).map((r) => r.stdout.toString().trim());
  const version = nativeLine.match(/^orrery-lab (\S+) \(commit /);
  assert.ok(version, nativeLine);
  const [one, threads] = webLines.map((line) => line.match(/^orrery-lab (\S+) \(commit [\w-]+\), (.*)$/));
  assert.ok(one && threads, webLines.join(' | '));
  assert.deepEqual([one[1], threads[1]], [version[1], version[1]]);
  assert.equal(one[2], 'WebAssembly on one thread');
  assert.match(threads[2], /^WebAssembly with threads: [1-9]\d* processors$/);
});

test('malformed input gets the same message and status from both builds', async () => {
  for (const [args, input] of [[['run', '-'], '{"planets": [{"mass": "heavy"}]}'], [['run', '-'], '{not json'],
    [['play', '-'], '{"events": [{"frame": 0, "wheel": "up"}]}'], [['run', '/nonexistent/scenario.json'], '']]) {
    const [n, w] = await Promise.all([native(args, input), web(args, input)]);
    assert.equal(n.status, 2);
    assert.equal(w.status, n.status);
    assert.ok(n.stderr.length > 0);
    assert.equal(w.stderr, n.stderr);
  }
});

test('a desktop run writes the same files in both builds, and each reads the other\'s', async () => {
  const dirs = [mkdtempSync(path.join(tmpdir(), 'orrery-native-')), mkdtempSync(path.join(tmpdir(), 'orrery-web-'))];
  try {
    const script = JSON.stringify({
      platform: 'pc', scene: 'loader', screen: [1280, 720], frames: 20,
      events: [{ frame: 2, mouse: { x: 10, y: 10, down: 0 } }, { frame: 3, mouse: { x: 10, y: 10, up: 0 } },
        { frame: 6, call: 'ToggleVolume' }, { frame: 8, call: 'StartGame' }],
    });
    const played = await Promise.all([native(['play', '-', '--data-dir', dirs[0]], script),
      web(['play', '-', '--data-dir', dirs[1]], script)]);
    for (const p of played) assert.equal(p.status, 0, p.stderr);
    assert.ok(played[0].stdout.equals(played[1].stdout), 'the play reports differ');
    const report = JSON.parse(played[0].stdout.toString());
    assert.equal(report.files.settings.volumeOn, false);
    assert.equal(report.files.database.game.length, 1);
    const saved = dirs.map((d) => readFileSync(path.join(d, 'persistent/gamesave.save')));
    assert.ok(saved[0].equals(saved[1]), 'the settings files differ');
    for (const dir of dirs) {
      assert.match(await bothWays(['settings', '--data-dir', dir]), /volumeOn: false/);
      const stats = await bothWaysJson(['stats', '--json', '--data-dir', dir]);
      assert.equal(stats.games.length, 1);
      await bothWays(['stats', '--data-dir', dir]);
    }
  } finally {
    for (const dir of dirs) rmSync(dir, { recursive: true, force: true });
  }
});
