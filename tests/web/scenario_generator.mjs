// Seeded scenarios and play scripts for comparing the native orrery-lab with its WebAssembly
// build: each family aims at one kind of event (merges, collapses, escapes, comets, belts,
// mouse and touch input), with its numbers drawn from a small fixed generator.

function Dice(seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return {
    uniform: (low, high) => low + (high - low) * next(),
    int: (low, high) => low + Math.floor((high - low + 1) * next()),
    chance: (p) => next() < p,
    angle: () => 2 * Math.PI * next(),
    pick: (list) => list[Math.floor(list.length * next())],
  };
}

const kPlanets = [
  ['Mercury', 0.055, 0.1], ['Venus', 0.815, 0.15], ['Earth', 1, 0.16], ['Mars', 0.107, 0.12],
  ['Jupiter', 317.8, 0.4], ['Saturn', 95.2, 0.35], ['Uranus', 14.5, 0.25], ['Neptune', 17.1, 0.25],
];
const kPlatforms = ['pc', 'webgl', 'mobile'];

function planetAt(dice, x, y) {
  const [title, mass, scale] = dice.pick(kPlanets);
  return { title, mass, scale, x, y };
}

function base(dice, family) {
  return {
    platform: dice.pick(kPlatforms),
    seed: dice.int(0, 1000),
    cyclesPerDraw: dice.int(1, 3),
    planets: [{ title: 'Sun', isStar: true, mass: dice.uniform(2e5, 5e5), scale: 1 }],
    steps: [],
    family,
  };
}

function timeSteps(dice, s) {
  if (dice.chance(0.5)) s.steps.push({ do: dice.pick(['deltaPlus', 'deltaMinus']) });
}

const families = {
  merges(dice) {
    const s = base(dice, 'merges');
    const x = dice.uniform(2, 6), y = dice.uniform(-3, 3);
    for (let k = dice.int(3, 6); k > 0; --k) {
      const a = dice.angle(), r = dice.uniform(0, 0.08);
      s.steps.push({ do: 'addPlanet', ...planetAt(dice, x + r * Math.cos(a), y + r * Math.sin(a)) });
      if (dice.chance(0.4)) s.steps.push({ do: 'run', frames: dice.int(1, 8) });
    }
    timeSteps(dice, s);
    s.steps.push({ do: 'run', frames: dice.int(60, 200) });
    return s;
  },
  collapses(dice) {
    const s = base(dice, 'collapses');
    s.planets[0].mass = dice.uniform(5e6, 1.2e7);
    for (let k = dice.int(2, 4); k > 0; --k) {
      s.planets.push({
        title: 'Star', isStar: true, mass: dice.uniform(1e5, 8e6), scale: dice.uniform(0.5, 2),
        x: dice.uniform(-2, 2), y: dice.uniform(-2, 2), vx: dice.uniform(-1, 1), vy: dice.uniform(-1, 1),
      });
    }
    s.steps.push({ do: 'run', frames: dice.int(60, 150) });
    return s;
  },
  escapes(dice) {
    const s = base(dice, 'escapes');
    for (let k = dice.int(2, 4); k > 0; --k) {
      const a = dice.angle(), r = dice.uniform(960, 1000), out = dice.uniform(10, 80);
      s.planets.push({ ...planetAt(dice, r * Math.cos(a), r * Math.sin(a)), vx: -out * Math.cos(a), vy: -out * Math.sin(a) });
    }
    s.asteroids = [];
    for (let k = dice.int(2, 5); k > 0; --k) {
      const a = dice.angle(), r = dice.uniform(700, 1000), out = dice.uniform(50, 300);
      s.asteroids.push({ x: r * Math.cos(a), y: r * Math.sin(a), z: dice.chance(0.3) ? dice.uniform(-500, 500) : 0, vx: -out * Math.cos(a), vy: -out * Math.sin(a) });
    }
    const a = dice.angle(), speed = dice.uniform(2000, 30000);
    s.steps.push({ do: 'addComet', x: 1, y: 1, vx: speed * Math.cos(a), vy: speed * Math.sin(a) });
    s.steps.push({ do: 'run', frames: dice.int(20, 120) });
    return s;
  },
  comets(dice) {
    const s = base(dice, 'comets');
    s.planets.push({ ...planetAt(dice, dice.uniform(3, 7), 0), vy: -2.5 });
    for (let k = dice.int(2, 5); k > 0; --k) {
      const a = dice.angle(), r = dice.uniform(2, 9), speed = dice.uniform(0.5, 25);
      const b = a + Math.PI + dice.uniform(-0.8, 0.8);
      s.steps.push({ do: 'addComet', x: r * Math.cos(a), y: r * Math.sin(a), vx: speed * Math.cos(b), vy: speed * Math.sin(b) });
      s.steps.push({ do: 'run', frames: dice.int(5, 60) });
    }
    timeSteps(dice, s);
    s.steps.push({ do: 'run', frames: dice.int(60, 200) });
    return s;
  },
  belts(dice) {
    const s = base(dice, 'belts');
    s.steps.push({ do: dice.pick(['addBelt', 'addCluster']), x: dice.uniform(-4, 4), y: dice.uniform(-3, 3) });
    s.steps.push({ do: 'run', frames: dice.int(10, 60) });
    s.steps.push({ do: dice.pick(['addBelt', 'addCluster']), x: dice.uniform(-4, 4), y: dice.uniform(-3, 3) });
    s.steps.push({ do: 'addPlanet', ...planetAt(dice, dice.uniform(-5, 5), dice.uniform(-3, 3)) });
    s.steps.push({ do: 'run', frames: dice.int(60, 150) });
    return s;
  },
};

// Mouse drags from the dock, swipes and camera orbits on the web platform; finger drags and
// pinches on the mobile one. The dock lies along the bottom edge of a 1280 x 720 screen.
function mouseScript(dice) {
  const events = [];
  let frame = 2;
  for (let k = dice.int(2, 4); k > 0; --k) {
    const item = dice.int(0, 10), x = 58.18 + 116.36 * item;
    events.push({ frame: frame++, mouse: { x, y: 48, down: 0 } });
    events.push({ frame: frame++, mouse: { x: dice.uniform(200, 1100), y: dice.uniform(150, 650) } });
    events.push({ frame: frame++, mouse: { x: dice.uniform(200, 1100), y: dice.uniform(200, 650), up: 0 } });
    frame += dice.int(1, 20);
    const sx = dice.uniform(100, 1200), sy = dice.uniform(200, 700);
    events.push({ frame: frame++, mouse: { x: sx, y: sy, down: 0 } });
    events.push({ frame: frame++, mouse: { x: sx + dice.uniform(-150, 150), y: sy + dice.uniform(-150, 150), up: 0 } });
    frame += dice.int(1, 20);
  }
  events.push({ frame: frame++, call: 'SwapMode' });
  events.push({ frame: frame++, mouse: { x: 640, y: 360, down: 0 } });
  events.push({ frame: frame++, mouse: { x: 640 + dice.uniform(-200, 200), y: 360 + dice.uniform(-100, 100), up: 0 } });
  events.push({ frame: frame++, wheel: dice.int(-3, 3) });
  return { platform: 'webgl', seed: dice.int(0, 1000), events, frames: frame + dice.int(30, 120) };
}

function touchScript(dice) {
  const events = [];
  let frame = 1;
  for (let k = dice.int(2, 3); k > 0; --k) {
    const item = dice.int(0, 10), x = 58.18 + 116.36 * item;
    events.push({ frame: frame++, touch: { id: 0, phase: 'began', x, y: 48 } });
    events.push({ frame: frame++, touch: { id: 0, phase: 'moved', x: dice.uniform(200, 1100), y: dice.uniform(200, 650) } });
    events.push({ frame: frame++, touch: { id: 0, phase: 'ended' } });
    frame += dice.int(1, 10);
    const sx = dice.uniform(100, 1200), sy = dice.uniform(250, 700);
    events.push({ frame: frame++, touch: { id: 1, phase: 'began', x: sx, y: sy } });
    events.push({ frame: frame++, touch: { id: 1, phase: 'moved', x: sx + dice.uniform(-200, 200), y: sy + dice.uniform(-150, 150) } });
    events.push({ frame: frame++, touch: { id: 1, phase: 'ended' } });
    frame += dice.int(1, 10);
  }
  events.push({ frame: frame++, call: 'SwapMode' });
  events.push({ frame, touch: { id: 0, phase: 'began', x: 500, y: 300 } });
  events.push({ frame: frame++, touch: { id: 1, phase: 'began', x: 800, y: 400 } });
  events.push({ frame, touch: { id: 0, phase: 'moved', x: 450, y: 280 } });
  events.push({ frame: frame++, touch: { id: 1, phase: 'moved', x: 880, y: 430 } });
  events.push({ frame, touch: { id: 0, phase: 'ended' } });
  events.push({ frame: frame++, touch: { id: 1, phase: 'ended' } });
  return { platform: 'mobile', seed: dice.int(0, 1000), events, frames: frame + dice.int(30, 120) };
}

// { name, command, json } for `count` draws of every family.
export function generatedCases(count, seed = 2026) {
  const dice = Dice(seed);
  const cases = [];
  for (let i = 0; i < count; ++i) {
    for (const [family, make] of Object.entries(families)) {
      const { family: _, ...scenario } = make(dice);
      cases.push({ name: `${family} ${i}`, family, command: 'run', json: JSON.stringify(scenario) });
    }
    cases.push({ name: `mouse ${i}`, family: 'mouse', command: 'play', json: JSON.stringify(mouseScript(dice)) });
    cases.push({ name: `touch ${i}`, family: 'touch', command: 'play', json: JSON.stringify(touchScript(dice)) });
  }
  return cases;
}

// Thousands of asteroids and comets for the simulation's vector loops: dense clouds in the plane
// falling into stars far apart (swallows in many vectors at once), a ring above the plane whose
// first half moves across the escape distance while its second stands beyond it, a seeded belt,
// and seven planets, so that the planet rows end in a part vector. One asteroid escapes a cycle,
// the last in the list first; the ring ends on a whole vector and the run takes 82 cycles, so it
// ends halfway through a vector of escapes, where the order within a vector shows.
export function swarmScenario(seed = 9) {
  const dice = Dice(seed);
  const centres = [[0, 0]];
  const planets = [{ title: 'Sun', isStar: true, mass: 333000, scale: 1 }];
  for (let k = 0; k < 3; ++k) {
    centres.push([dice.uniform(-30, 30), dice.uniform(-30, 30)]);
    planets.push({ title: 'Star', isStar: true, mass: 2e5, scale: 1, x: centres[k + 1][0], y: centres[k + 1][1] });
  }
  for (let k = 0; k < 3; ++k) planets.push(planetAt(dice, dice.uniform(-8, 8), dice.uniform(-8, 8)));
  const clouds = [], ring = [], comets = [];
  for (let i = 0; i < 8000; ++i) {
    const [cx, cy] = centres[Math.floor(i / 2000)], a = dice.angle(), d = dice.uniform(0, 0.8);
    clouds.push({ x: cx + d * Math.cos(a), y: cy + d * Math.sin(a), vx: dice.uniform(-1, 1), vy: dice.uniform(-1, 1) });
    if (i % 60 === 0) comets.push(clouds.at(-1));
  }
  for (let i = 0; i < 2000; ++i) {
    const a = dice.angle(), crossing = i < 1000, d = crossing ? dice.uniform(950, 1050) : dice.uniform(1010, 1050);
    ring.push({ x: d * Math.cos(a), y: d * Math.sin(a), z: i % 7 ? 0.5 : 30, vx: crossing ? dice.uniform(-60, 60) : 0 });
  }
  for (let i = 0; i < 40; ++i) comets.push({ x: dice.uniform(-990, 990), vx: dice.uniform(-2000, 2000) });
  return {
    platform: 'pc', seed: 4, cyclesPerDraw: 2, planets, asteroids: [...clouds, ...ring], comets,
    steps: [{ do: 'run', frames: 30 }, { do: 'addBelt', x: 4, y: 2 }, { do: 'run', frames: 11 }],
  };
}
