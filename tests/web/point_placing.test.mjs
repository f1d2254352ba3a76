// The web build places the painter's points four at a time with WebAssembly's SIMD: the same
// records as one at a time, on the native tests' crowd and edge cases.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const check = path.resolve(here, '../../build-web/bin/orrery-placing-check.js');

test('placing four points at a time gives the bytes of one at a time in WebAssembly', () => {
  const result = spawnSync(process.execPath, [check], { encoding: 'utf8' });
  assert.equal(result.status, 0, result.stdout + result.stderr);
  const lines = result.stdout.trim().split('\n');
  assert.ok(lines.length >= 4 && lines.every((line) => /: [1-9]\d* of \d+ points placed, the same four at a time$/.test(line)),
    result.stdout);
});
