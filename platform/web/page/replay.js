// A recording to replay (`?replay=FILE`), fetched before the program starts: a plain file name
// of the page's own folder, no larger than the program reads a script, given to the program
// byte for byte; or one dropped on the page (`?dropped=1`). What cannot be had is refused in
// the program's own words, one line.

// The largest script the program reads.
const kMaxReplayBytes = 64 * 1024 * 1024;

function Refusal(text) {
  return new Error(`fuselark: ${text}`);
}

// The bytes of the file NAME, or an error whose message is the refusal.
export async function FetchReplay(name) {
  if (!/^[A-Za-z0-9_][A-Za-z0-9_.-]*$/.test(name)) {
    throw Refusal(`'${name}' is not a file of the page's folder`);
  }
  const cannotRead = (why) => Refusal(`${name}: cannot read: ${why}`);
  const unreachable = () =>
      cannotRead(navigator.onLine ? "the server did not answer" : "the page is offline");
  const tooLarge = () => cannotRead("it is larger than 64 MB");
  let response;
  try {
    response = await fetch(name);
  } catch {
    throw unreachable();
  }
  if (!response.ok) {
    throw cannotRead(`${response.status} ${response.statusText}`);
  }
  // The length the server gives is that of the bytes it sends, the file's own unless encoded.
  const length = Number(response.headers.get("Content-Length"));
  if (!response.headers.has("Content-Encoding") && length > kMaxReplayBytes) {
    response.body?.cancel();
    throw tooLarge();
  }
  if (!response.body) {
    return new Uint8Array(0);
  }
  // Counted as they come, so that a file that did not say its length stops at the limit.
  const reader = response.body.getReader();
  const parts = [];
  let total = 0;
  for (;;) {
    let part;
    try {
      part = await reader.read();
    } catch {
      throw unreachable();
    }
    if (part.done) {
      break;
    }
    total += part.value.length;
    if (total > kMaxReplayBytes) {
      reader.cancel();
      throw tooLarge();
    }
    parts.push(part.value);
  }
  const bytes = new Uint8Array(total);
  let at = 0;
  for (const part of parts) {
    bytes.set(part, at);
    at += part.length;
  }
  return bytes;
}

// A recording dropped on the page is kept for the page opened again to replay it (`?dropped=1`):
// the program starts afresh for it. Kept in the tab's session storage, byte for byte, once.
const kDroppedKey = "fuselark.dropped";

// Keeps the dropped file; an error whose message is the refusal when it cannot be kept.
export async function KeepDroppedReplay(file) {
  const name = file.name.replace(/[^A-Za-z0-9_.-]/g, "_").replace(/^[.-]/, "_") || "dropped.scn";
  if (file.size > kMaxReplayBytes) {
    throw Refusal(`${name}: cannot read: it is larger than 64 MB`);
  }
  const bytes = new Uint8Array(await file.arrayBuffer());
  let text = "";
  for (let at = 0; at < bytes.length; at += 0x8000) {
    text += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
  }
  try {
    sessionStorage.setItem(kDroppedKey, JSON.stringify({name, text}));
  } catch {
    throw Refusal(`${name}: too large to keep in the page; serve it beside the page and open ` +
                  `it with ?replay=`);
  }
}

// The dropped recording kept, {name, bytes}, taken once; null when none is kept.
export function TakeDroppedReplay() {
  const kept = sessionStorage.getItem(kDroppedKey);
  sessionStorage.removeItem(kDroppedKey);
  if (kept === null) {
    return null;
  }
  const {name, text} = JSON.parse(kept);
  return {name, bytes: Uint8Array.from(text, (c) => c.charCodeAt(0))};
}
