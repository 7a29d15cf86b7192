/** Gathers an answer's body, telling `onProgress` how much has come. More than `mostBytes` fails. */
export async function readBody(response, mostBytes, onProgress) {
  if (!response.ok) throw new Error(`${response.url}: status ${response.status}`);
  const pieces = [];
  let size = 0;
  for (const reader = response.body?.getReader(); reader; ) {
    const { done, value } = await reader.read();
    if (done) break;
    size += value.length;
    if (size > mostBytes) {
      await reader.cancel();
      throw new Error(`${response.url}: longer than ${mostBytes} bytes`);
    }
    pieces.push(value);
    onProgress?.(size);
  }
  const body = new Uint8Array(size);
  size = 0;
  for (const piece of pieces) {
    body.set(piece, size);
    size += piece.length;
  }
  return body;
}

/**
 * Starts a transfer that the frame loop watches. It fails when no byte has come for `stallMs`, and
 * when it has not finished `deadlineMs` after it began. Its `body` stays null after any failure;
 * `size` counts the body's bytes so far, and `announced` is the length that the answer gives, of
 * the bytes on the line, or -1.
 */
export function transfer(url, mostBytes, stallMs, deadlineMs, json) {
  const abort = new AbortController();
  const state = { finished: false, body: null, size: 0, announced: -1, cancel: () => abort.abort() };
  const deadline = setTimeout(state.cancel, deadlineMs);
  let stall;
  const moved = () => {
    clearTimeout(stall);
    stall = setTimeout(state.cancel, stallMs);
  };
  const post = { method: 'POST', body: json, headers: { 'Content-Type': 'application/json' } };
  const run = async () => {
    if (!/^https?:/i.test(url)) return;
    const options = { signal: abort.signal, cache: 'no-cache', ...(json === null ? {} : post) };
    const response = await fetch(url, options);
    moved();
    const length = response.headers.get('Content-Length');
    if (response.ok && /^\d+$/.test(length ?? '')) state.announced = Number(length);
    state.body = await readBody(response, mostBytes, (size) => {
      moved();
      state.size = size;
    });
  };
  const finish = () => {
    clearTimeout(stall);
    clearTimeout(deadline);
    state.finished = true;
  };
  moved();
  run().then(finish, finish);
  return state;
}
