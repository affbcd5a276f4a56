// A recording to replay (`?replay=FILE`), fetched before the program starts: a plain file name
// of the page's own folder, no larger than the program reads a script, given to the program
// byte for byte. What cannot be had is refused in the program's own words, one line.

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
