// The program itself, fetched by the page so that the loading notice can show how much of it
// has come: its bytes counted as they arrive, and compiled as they come.

// The program at url, instantiated with the imports; onProgress(loaded, total) as its bytes
// come (total null when the server does not say it, or sends the bytes encoded).
export async function InstantiateProgram(url, imports, onProgress) {
  const response = await fetch(url, {credentials: "same-origin"});
  if (!response.ok) {
    throw new Error(`${url} cannot be loaded: ${response.status} ${response.statusText}`);
  }
  const length = Number(response.headers.get("Content-Length"));
  const total = !response.headers.has("Content-Encoding") && length > 0 ? length : null;
  let loaded = 0;
  const counted = response.body.pipeThrough(new TransformStream({
    transform(part, into) {
      loaded += part.length;
      onProgress(loaded, total);
      into.enqueue(part);
    },
  }));
  return WebAssembly.instantiateStreaming(
      new Response(counted, {headers: {"Content-Type": "application/wasm"}}), imports);
}
