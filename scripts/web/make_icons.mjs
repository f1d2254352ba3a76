// Draws the page's icons as the play scene shows a system: a star with its glow, an orbit and
// a blue planet on black, at each size the page and its manifest name, into PNG files.
// `node scripts/web/make_icons.mjs OUTDIR`. No picture is kept in the repository.
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { deflateSync } from 'node:zlib';

export const kIconSizes = [48, 192, 512];

function crc32(bytes) {
  let crc = ~0;
  for (const byte of bytes) {
    crc ^= byte;
    for (let k = 0; k < 8; ++k) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return ~crc >>> 0;
}

function chunk(type, data) {
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const out = Buffer.alloc(8 + data.length + 4);
  out.writeUInt32BE(data.length, 0);
  body.copy(out, 4);
  out.writeUInt32BE(crc32(body), 8 + data.length);
  return out;
}

function png(size, rgba) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 6, 0, 0, 0], 8);  // 8 bits, RGBA
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; ++y) rgba.copy(rows, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]);
}

// Colour of one point of the picture, in a square from -1 to 1, y up.
function shade(x, y) {
  const r = Math.hypot(x, y);
  let [red, green, blue] = [0, 0, 0];
  const glow = Math.exp(-((r / 0.36) ** 2) * 2.2);
  red += 255 * glow; green += 190 * glow; blue += 80 * glow;
  if (r < 0.2) [red, green, blue] = [255, 236 - 120 * (r / 0.2) ** 2, 160 - 100 * (r / 0.2)];
  const orbit = Math.abs(r - 0.7);
  if (orbit < 0.012) { red += 70; green += 80; blue += 110; }
  const planet = Math.hypot(x - 0.495, y - 0.495);
  if (planet < 0.085) [red, green, blue] = [40 + 120 * (1 - planet / 0.085) * (x > 0.5 ? 0.5 : 1), 110, 230];
  return [red, green, blue].map((c) => Math.max(0, Math.min(255, Math.round(c))));
}

export function icon(size) {
  const rgba = Buffer.alloc(size * size * 4);
  const samples = 3;  // per side, for smooth edges
  for (let py = 0; py < size; ++py) {
    for (let px = 0; px < size; ++px) {
      const sum = [0, 0, 0];
      for (let sy = 0; sy < samples; ++sy) {
        for (let sx = 0; sx < samples; ++sx) {
          const x = ((px + (sx + 0.5) / samples) / size) * 2 - 1;
          const y = 1 - ((py + (sy + 0.5) / samples) / size) * 2;
          shade(x, y).forEach((c, i) => { sum[i] += c; });
        }
      }
      const at = 4 * (py * size + px);
      sum.forEach((c, i) => { rgba[at + i] = Math.round(c / (samples * samples)); });
      rgba[at + 3] = 255;
    }
  }
  return png(size, rgba);
}

const [outDir] = process.argv.slice(2);
if (outDir) {
  for (const size of kIconSizes) writeFileSync(path.join(outDir, `icon-${size}.png`), icon(size));
}
