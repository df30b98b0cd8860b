// The game's downloads: media.json, the game's script and WebAssembly and the
// media the title needs under the loading bar, then the rest of the media
// while the title and the story play, each file handed to the game's file
// system as soon as it is whole; the waiting bar while a scene waits for one.
import { element, fail, gameFrames, Module, page } from './state.js';

const filled = element('filled'), bar = element('bar');
const waiting = element('waiting'), waitingFilled = element('waiting-filled');

let loaded = 0, toLoad = 1;
function progress(bytes) {
  loaded += bytes;
  const percent = Math.min(100, Math.round((100 * loaded) / toLoad));
  filled.style.width = percent + '%';
  page.loadingPercent = percent;
  bar.setAttribute('aria-valuenow', String(percent));
}

// A body, counted into `counted` as it arrives.
function countingBody(body, counted) {
  const reader = body.getReader();
  return new ReadableStream({
    async pull(controller) {
      const { done, value } = await reader.read();
      if (done) controller.close();
      else {
        counted(value.length);
        controller.enqueue(value);
      }
    },
  });
}

async function fetchOk(file) {
  let response;
  try {
    response = await fetch(file);
  } catch (e) {
    throw new Error(file + ': ' + e.message);
  }
  if (!response.ok) throw new Error(file + ': ' + response.status + ' ' + response.statusText);
  return response;
}

// The media packs come gzipped whatever the host does (PNG and MP3 files
// still shrink a little together, the sounds' WAV files a lot).
const unpacked = (response) => response.body.pipeThrough(new DecompressionStream('gzip'));

async function fetchPack(file, counted) {
  const response = await fetchOk(file);
  return new Uint8Array(await new Response(countingBody(unpacked(response), counted)).arrayBuffer());
}

const pending = new Set(); // media files the game knows of that have not arrived
Module.torluneMediaPending = (path) => pending.has(path.replace(/^\.?\//, ''));

function writeFile(path, bytes) {
  const slash = path.lastIndexOf('/');
  const folder = slash < 0 ? '/' : '/' + path.slice(0, slash);
  if (slash >= 0) Module.FS_createPath('/', path.slice(0, slash), true, true);
  Module.FS_createDataFile(folder, path.slice(slash + 1), bytes, true, true, true);
  pending.delete(path);
}

function unpack(pack, bytes) {
  let at = 0;
  for (const file of pack.files) {
    writeFile(file.path, bytes.subarray(at, at + file.size));
    at += file.size;
  }
}

// The kit says when a scene waits for media that have not arrived yet.
Module.torluneWaiting = (on) => waiting.classList.toggle('shown', !!on && page.state !== 'failed');

function bytesOverTheWire(until) {
  const navigation = performance.getEntriesByType('navigation')[0];
  let bytes = navigation ? navigation.transferSize : 0;
  for (const entry of performance.getEntriesByType('resource'))
    if (entry.responseEnd <= until) bytes += entry.transferSize;
  return bytes;
}

export function noteFirstFrame(now) {
  page.firstFrameMs = Math.round(now);
  page.bytesBeforeFirstFrame = bytesOverTheWire(now);
  console.log('torlune: first frame ' + page.firstFrameMs + ' ms after opening the page, after ' +
              page.bytesBeforeFirstFrame + ' bytes downloaded');
}

let restPack = null;

// The rest of the media, each file given to the game as soon as it is whole.
async function fetchRest(pack) {
  const response = await fetchOk(pack.file);
  const reader = unpacked(response).getReader();
  const bytes = new Uint8Array(pack.bytes);
  let at = 0, next = 0, fileEnd = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    bytes.set(value.subarray(0, pack.bytes - at), at);
    at += value.length;
    waitingFilled.style.width = Math.round((100 * at) / pack.bytes) + '%';
    while (next < pack.files.length && fileEnd + pack.files[next].size <= at) {
      const file = pack.files[next++];
      writeFile(file.path, bytes.slice(fileEnd, fileEnd + file.size));
      fileEnd += file.size;
    }
  }
  if (next < pack.files.length) throw new Error(pack.file + ': it ended early');
}

export function loadRest() {
  fetchRest(restPack).then(() => {
    page.restArrived = true;
    page.restArrivedFrame = gameFrames();
    setTimeout(() => {
      page.bytesInAll = bytesOverTheWire(performance.now());
      console.log('torlune: every file arrived, ' + page.bytesInAll + ' bytes downloaded in all');
    }, 0);
  }, (e) => fail('Part of the game\'s pictures and music could not be loaded (' + e.message +
                 '). Reload the page to try again.'));
}

// The list, the title's media, the WebAssembly and the script, in parallel;
// the game starts once the title's media are in its file system.
export async function loadGame() {
  let list;
  try {
    list = await (await fetchOk('media.json')).json();
  } catch (e) {
    return fail('The game\'s files could not be loaded (' + e.message + '). Check the connection and reload the page.');
  }
  const [titlePack, rest] = list.packs;
  restPack = rest;
  for (const file of rest.files) pending.add(file.path);
  toLoad = titlePack.bytes + list.wasm.bytes;

  const title = fetchPack(titlePack.file, progress);
  title.catch(() => {});
  const wasm = fetchOk(list.wasm.file);
  wasm.catch(() => {});
  const failed = (e) => fail('The game\'s pictures and music could not be loaded (' + e.message +
                             '). Check the connection and reload the page.');

  Module.instantiateWasm = (imports, done) => {
    wasm.then((response) => WebAssembly.instantiateStreaming(
      new Response(countingBody(response.body, progress), { headers: { 'Content-Type': 'application/wasm' } }), imports))
      .then((result) => done(result.instance, result.module), failed);
    return {};
  };
  Module.preRun = [() => {
    Module.addRunDependency('title media');
    title.then((bytes) => {
      unpack(titlePack, bytes);
      Module.removeRunDependency('title media');
    }, failed);
  }];

  const script = document.createElement('script');
  script.src = 'torlune.js';
  script.onerror = () => fail('The game\'s files could not be loaded (torlune.js). Check the connection and reload the page.');
  document.body.appendChild(script);
}
