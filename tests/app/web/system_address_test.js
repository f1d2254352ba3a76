'use strict';
// The page's address codec for saved systems: a system survives the address byte for byte,
// the code stays within the address's alphabet, and damaged or hostile codes are refused.
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');

require(path.join(process.argv[2], 'src/app/web/system_address.js'));
const codec = globalThis.OrrerySystemAddress;

async function Rejects(code, why) {
  await assert.rejects(codec.Decode(code), undefined, why);
}

(async () => {
  const example = fs.readFileSync(path.join(process.argv[2], 'examples/solar_system.json'), 'utf8');
  const systems = [example, '{}', '{"planets": [{"title": "Ünïcødé ☀", "x": -0.0}]}',
                   JSON.stringify({ asteroids: Array.from({ length: 3000 }, (_, i) => ({ x: i * 0.37 })) })];
  for (const text of systems) {
    const address = await codec.AddressFor(text);
    assert.ok(address.startsWith('#system='));
    const code = codec.CodeIn(address);
    assert.match(code, /^[A-Za-z0-9_-]*$/, 'base64url only');
    assert.strictEqual(await codec.Decode(code), text);
  }
  const long = JSON.stringify({ asteroids: Array.from({ length: 3000 }, () => ({ x: 1 })) });
  assert.ok((await codec.Encode(long)).length < long.length / 10, 'the code is compressed');

  assert.strictEqual(codec.CodeIn('#other=1'), null);
  assert.strictEqual(codec.CodeIn(''), null);
  await Rejects('not+base64/url', 'outside the alphabet');
  await Rejects('AAAA', 'not deflate');
  const good = await codec.Encode(example);
  await Rejects(good.slice(0, good.length - 5), 'cut short');
  // A bomb: a little code that inflates far beyond any saved system.
  const bomb = await codec.Encode(' '.repeat(80 * 1024 * 1024));
  assert.ok(bomb.length < 200000);
  await Rejects(bomb, 'too large once inflated');
  console.log('system address codec: ok');
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
