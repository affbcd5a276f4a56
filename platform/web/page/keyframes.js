// The rewind's keyframes, kept by the page: each image of the whole machine is packed by the
// browser's own CompressionStream, in the background, and unpacked again when a rewind asks
// for it (the program waits for it as it waits for the clock).

const kept = new Map();  // the page's number for a keyframe: the promise of its packed bytes
let nextNumber = 1;
let packedBytes = 0;

async function Through(bytes, transform) {
  const stream = new Blob([bytes]).stream().pipeThrough(transform);
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// Takes a copy of the image's bytes; returns the page's number for it.
export function KeepKeyframe(bytes) {
  const number = nextNumber++;
  kept.set(number, Through(bytes, new CompressionStream("deflate-raw")).then((packed) => {
    packedBytes += packed.length;
    return packed;
  }));
  return number;
}

// The image's bytes again, or null when the page has none of that number.
export async function TakeKeyframe(number) {
  const packed = kept.get(number);
  return packed ? Through(await packed, new DecompressionStream("deflate-raw")) : null;
}

export function DropKeyframe(number) {
  const packed = kept.get(number);
  kept.delete(number);
  packed?.then((bytes) => {
    packedBytes -= bytes.length;
  });
}

// What the kept keyframes take, packed (for the tests).
export function KeyframeBytes() {
  return packedBytes;
}
