// Reads the PNG files the game writes (8-bit RGB or RGBA, not interlaced)
// into { width, height, channels, pixels } with rows from the top.
import { readFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';

export function readPng(path) {
  const file = readFileSync(path);
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (at < file.length) {
    const length = file.readUInt32BE(at);
    const type = file.toString('latin1', at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6)) throw new Error(path + ': not 8-bit RGB(A)');
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = pixels.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? out[i - channels] : 0, b = up[i], c = i >= channels ? up[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[i] = v & 255;
    }
  }
  return { width, height, channels, pixels };
}

// The largest difference of any channel between two pictures of one size,
// within `rect` ({x, y, w, h} from the top left) or all of them.
export function largestDifference(a, b, rect = { x: 0, y: 0, w: a.width, h: a.height }) {
  if (a.width !== b.width || a.height !== b.height) return Infinity;
  let most = 0;
  for (let y = rect.y; y < rect.y + rect.h; ++y)
    for (let x = rect.x; x < rect.x + rect.w; ++x)
      for (let k = 0; k < 3; ++k) {
        const d = Math.abs(a.pixels[(y * a.width + x) * a.channels + k] - b.pixels[(y * b.width + x) * b.channels + k]);
        if (d > most) most = d;
      }
  return most;
}

// Share of the pixels of a rectangle (x, y from the top left) within 40 of a colour.
export function shareNear(image, x0, y0, w, h, rgb) {
  let near = 0;
  for (let y = y0; y < y0 + h; ++y)
    for (let x = x0; x < x0 + w; ++x) {
      const i = (y * image.width + x) * image.channels;
      near += [0, 1, 2].every((k) => Math.abs(image.pixels[i + k] - rgb[k]) <= 40);
    }
  return near / (w * h);
}
