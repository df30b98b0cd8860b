// Downloads that survive the network. Each file is fetched whole and checked
// against the game's list (its length, its SHA-256) before it is used; an
// attempt that fails, or brings nothing for `quietSeconds`, is dropped and
// tried again after a pause that grows (1, 2, 4, 8, then every 15 s), at
// once when the browser says it is online again or the player asks; where
// the server allows ranges it goes on from the byte it had reached. What
// is waiting, and for how long, is told to the page's words (waiting.js).
export const quietSeconds = 10;
const pauses = [1, 2, 4, 8, 15]; // seconds between attempts
const largest = 64 * 1024 * 1024; // no file of the game's is near it

// The downloads under way: {file, got, length, quietSince, failures, problem, retry}
export const underWay = new Set();
const watchers = new Set();
export const watchDownloads = (watcher) => watchers.add(watcher);
let ticking = 0; // while any is under way: how long it has been quiet grows with the clock
const changed = () => {
  if (underWay.size && !ticking) ticking = setInterval(changed, 1000);
  else if (!underWay.size && ticking) {
    clearInterval(ticking);
    ticking = 0;
  }
  for (const watcher of watchers) watcher();
};

// The player asked to try again, or the network came back: every download
// that waits tries now, and one that has brought nothing for a while starts again.
export function retryAll() {
  for (const download of underWay) {
    if (download.retry) download.retry();
    else if (download.restart && performance.now() - download.quietSince > 2000) download.restart();
  }
}
window.addEventListener('online', retryAll);

// A download trying again would not mend: the site does not have the file
// (an answer such as 404), or it is not the file the game's list names (it
// ended short, ran long, or its SHA-256 differs).
export class Refused extends Error {}
export class Mismatch extends Refused {}
class Quiet extends Error {} // (an attempt the page itself gave up: the words say so already)
const lasting = (status) => status >= 400 && status < 500 && status !== 408 && status !== 429;

const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');

// The SHA-256 of `bytes` in hex; '' where the browser gives no digest (a page
// not served over https, where only lengths are checked).
export async function sha256(bytes) {
  if (!(window.crypto && crypto.subtle)) return '';
  return hex(await crypto.subtle.digest('SHA-256', bytes));
}

const wait = (download, seconds) => new Promise((done) => {
  const timer = setTimeout(finish, seconds * 1000);
  function finish() {
    clearTimeout(timer);
    download.retry = null;
    done();
  }
  download.retry = finish;
});

// One attempt, from byte `download.got` on: `take(chunk)` gets each new
// chunk in order. Resolves when the body ended, rejects on a failure.
async function attempt(download, take) {
  const stop = new AbortController();
  let quietTimer = 0;
  const heard = () => {
    clearTimeout(quietTimer);
    quietTimer = setTimeout(() => stop.abort(), quietSeconds * 1000);
  };
  heard();
  download.restart = () => {
    download.hurry = true;
    stop.abort();
  };
  try {
    const from = download.got;
    const options = { signal: stop.signal };
    if (from > 0 && download.ranges) options.headers = { Range: `bytes=${from}-` };
    const response = await fetch(download.file, options);
    if (!response.ok) {
      const answer = `${download.file}: ${response.status} ${response.statusText}`;
      throw lasting(response.status) ? new Refused(answer) : new Error(answer);
    }
    // A whole body again (the server gave no range): the bytes already taken are skipped.
    let skip = response.status === 206 ? 0 : from;
    if (response.status === 206 && !(response.headers.get('Content-Range') || '').startsWith(`bytes ${from}-`))
      throw new Error('the server sent another range');
    // Ranges count the bytes as sent: only where the host sends the file as it is.
    download.ranges = !response.headers.get('Content-Encoding') && response.headers.get('Accept-Ranges') === 'bytes';
    const reader = response.body.getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      heard();
      let chunk = value;
      if (skip) {
        const skipped = Math.min(skip, chunk.length);
        [chunk, skip] = [chunk.subarray(skipped), skip - skipped];
      }
      if (!chunk.length) continue;
      take(chunk);
      download.quietSince = performance.now();
      download.failures = 0;
      download.problem = '';
      changed();
    }
  } catch (e) {
    if (!stop.signal.aborted) throw e;
    throw new Quiet(download.hurry ? 'started again' : 'nothing came for ' + quietSeconds + ' s');
  } finally {
    clearTimeout(quietTimer);
    download.restart = null;
    stop.abort(); // (a body left half read lets its connection go)
  }
}

// Fetches `file` until it is whole: `length` bytes when the list gives it (at
// most `most` otherwise), with the SHA-256 `sha` when it gives that. Each
// chunk goes to `onChunk(chunk, got)` as it comes; the whole file's bytes are
// given back. Rejects only with a Refused.
export async function download(file, { length = 0, most = largest, sha = '', onChunk = null } = {}) {
  const download = { file, got: 0, length, quietSince: performance.now(), failures: 0, problem: '', retry: null,
                     restart: null, hurry: false, ranges: false };
  let bytes = new Uint8Array(length || 64 * 1024);
  const take = (chunk) => {
    const end = download.got + chunk.length;
    if (end > (length || most))
      throw new Mismatch(`${file} is longer than the ${length || most} bytes the game's list allows`);
    if (end > bytes.length) {
      const larger = new Uint8Array(Math.min(most, Math.max(end, 2 * bytes.length)));
      larger.set(bytes.subarray(0, download.got));
      bytes = larger;
    }
    bytes.set(chunk, download.got);
    download.got = end;
    if (onChunk) onChunk(chunk, end);
  };
  underWay.add(download);
  changed();
  try {
    for (;;) {
      try {
        await attempt(download, take);
        break;
      } catch (e) {
        if (e instanceof Refused) throw e;
        download.problem = e instanceof Quiet ? '' : e.message || String(e);
        console.warn(`torlune: ${file}: ${e.message || e}; trying again`);
        changed();
        const pause = download.hurry ? 0 : pauses[Math.min(download.failures++, pauses.length - 1)];
        download.hurry = false;
        await wait(download, pause);
      }
    }
    if (length && download.got !== length)
      throw new Mismatch(`${file} ended after ${download.got} of the ${length} bytes the game's list gives`);
    const whole = bytes.subarray(0, download.got);
    if (sha) {
      const found = await sha256(whole);
      if (found && found !== sha) throw new Mismatch(`${file} is not the file the game's list names (its SHA-256 differs)`);
    }
    return whole;
  } finally {
    underWay.delete(download);
    changed();
  }
}
