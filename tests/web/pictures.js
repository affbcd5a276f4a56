// Pictures for the browser test: 0xRRGGBB numbers, row-major, read from PNG files and the
// game's pixel art, and compared a part at a time.
"use strict";

const fs = require("fs");
const zlib = require("zlib");

// A PNG file as the headless runner and the browser's screenshots write it: 8-bit RGB or
// RGBA, not interlaced, any row filters.
function ReadPng(data, what = "the picture") {
  const width = data.readUInt32BE(16);
  const height = data.readUInt32BE(20);
  const channels = {2: 3, 6: 4}[data[25]];
  if (data[24] !== 8 || !channels || data[28] !== 0) {
    throw new Error(`${what}: not an 8-bit RGB or RGBA picture without interlacing`);
  }
  const chunks = [];
  for (let at = 8; at < data.length;) {
    const length = data.readUInt32BE(at);
    if (data.toString("latin1", at + 4, at + 8) === "IDAT") {
      chunks.push(data.subarray(at + 8, at + 8 + length));
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(chunks));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  const paeth = (a, b, c) => {
    const p = a + b - c;
    const [pa, pb, pc] = [Math.abs(p - a), Math.abs(p - b), Math.abs(p - c)];
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
  };
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let i = 0; i < stride; ++i) {
      const x = raw[y * (stride + 1) + 1 + i];
      const a = i >= channels ? rows[y * stride + i - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + i] : 0;
      const c = i >= channels && y > 0 ? rows[(y - 1) * stride + i - channels] : 0;
      const predicted = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filter];
      rows[y * stride + i] = (x + predicted) & 0xff;
    }
  }
  const pixels = new Array(width * height);
  for (let i = 0; i < pixels.length; ++i) {
    pixels[i] = rows[i * channels] << 16 | rows[i * channels + 1] << 8 | rows[i * channels + 2];
  }
  return {width, height, pixels};
}

// A sprite of the game's art (resources/sprites/*.pix): a palette, then one character a pixel.
function ReadPix(file) {
  const palette = {};
  const rows = [];
  let section = null;
  const text = fs.readFileSync(file, "utf8");
  for (const raw of text.split("\n")) {
    const line = raw.split("#", 1)[0].trimEnd();
    if (line === "palette" || line === "pixels") {
      section = line;
    } else if (line && section === "palette") {
      palette[line[0]] = parseInt(line.slice(1).trim(), 16);
    } else if (line && section === "pixels") {
      rows.push([...line].map((key) => palette[key]));
    }
  }
  return {width: rows[0].length, height: rows.length, pixels: rows.flat()};
}

// Where `part` differs from `picture` at (x, y), as "x,y: got want", or "" when it does not.
function Difference(picture, part, x, y) {
  for (let row = 0; row < part.height; ++row) {
    for (let col = 0; col < part.width; ++col) {
      const got = picture.pixels[(y + row) * picture.width + x + col];
      const want = part.pixels[row * part.width + col];
      if (got !== want) {
        const hex = (v) => v.toString(16).padStart(6, "0");
        return `(${x + col}, ${y + row}) is ${hex(got)}, not ${hex(want)}`;
      }
    }
  }
  return "";
}

function Region(picture, x, y, width, height) {
  const pixels = [];
  for (let row = 0; row < height; ++row) {
    const start = (y + row) * picture.width + x;
    pixels.push(...picture.pixels.slice(start, start + width));
  }
  return {width, height, pixels};
}

module.exports = {ReadPng, ReadPix, Difference, Region};
