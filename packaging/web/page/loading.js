// The game's downloads: media.json, then under the loading bar the game's
// script and WebAssembly and the media the title needs, then the rest of the
// media while the title and the story play, each file handed to the game's
// file system as soon as it is whole and found to be the file the list names.
// A download that fails is tried again (downloads.js): only a file that is
// missing from the site, or not the one the list names, stops the game.
import { download, Mismatch, Refused, sha256 } from './downloads.js';
import { keepForOffline } from './offline.js';
import { element, fail, gameFrames, Module, page } from './state.js';

const filled = element('filled'), bar = element('bar'), waitingFilled = element('waiting-filled');

let loaded = 0, toLoad = 1;
function progress(bytes) {
  loaded += bytes;
  const percent = Math.min(100, Math.round((100 * loaded) / toLoad));
  filled.style.width = percent + '%';
  page.loadingPercent = percent;
  bar.setAttribute('aria-valuenow', String(percent));
}

function stopped(e) {
  if (e instanceof Mismatch)
    fail('The game\'s files are not as its list says: ' + e.message + '. Reloading the page fetches them again; ' +
         'if it stays so, the copy on this site is damaged.');
  else if (e instanceof Refused)
    fail('The game\'s files could not be loaded (' + e.message + '). Reload the page to try again.');
  else fail('The game stopped: ' + (e.message || e) + '.');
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

// A pack's files, as they come out of its gzip stream: each one whole and
// checked is handed to `take(file, bytes)`; never more than the list's bytes.
async function unpackEach(pack, unzipped, take) {
  const reader = unzipped.getReader();
  const bytes = new Uint8Array(pack.bytes);
  let at = 0, next = 0, fileEnd = 0;
  for (;;) {
    let part;
    try {
      part = await reader.read();
    } catch (e) {
      throw new Mismatch(`${pack.file} could not be unpacked (${e.message || e})`);
    }
    if (part.done) break;
    if (at + part.value.length > pack.bytes) throw new Mismatch(`${pack.file} unpacks to more than ${pack.bytes} bytes`);
    bytes.set(part.value, at);
    at += part.value.length;
    while (next < pack.files.length && fileEnd + pack.files[next].size <= at) {
      const file = pack.files[next++];
      const content = bytes.subarray(fileEnd, fileEnd + file.size);
      const found = file.sha256 ? await sha256(content) : '';
      if (found && found !== file.sha256)
        throw new Mismatch(`${pack.file} holds another ${file.path} than the list names (its SHA-256 differs)`);
      take(file, content);
      fileEnd += file.size;
    }
  }
  if (next < pack.files.length) throw new Mismatch(`${pack.file} unpacks to fewer files than its list`);
}

const unzip = (bytes) => new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));

// The title's pack, whole and checked before any of it is used.
async function titleMedia(pack) {
  const bytes = await download(pack.file, { length: pack.length, sha: pack.sha256, onChunk: (c) => progress(c.length) });
  keepForOffline(pack.file, bytes);
  const files = [];
  await unpackEach(pack, unzip(bytes), (file, content) => files.push([file.path, content]));
  return files;
}

// The WebAssembly, compiled as it arrives; its stream ends only once the whole is found to be the listed file.
function wasmBody(entry) {
  let body;
  const stream = new ReadableStream({ start: (controller) => { body = controller; } });
  download(entry.file, { length: entry.bytes, sha: entry.sha256, onChunk: (chunk) => {
    progress(chunk.length);
    body.enqueue(chunk.slice());
  } }).then((bytes) => {
    keepForOffline(entry.file, bytes);
    body.close();
  }, (e) => {
    body.error(e);
    stopped(e);
  });
  return stream;
}

// The rest of the media, each file given to the game as soon as it is whole.
async function restMedia(pack) {
  const unzipping = new DecompressionStream('gzip'), writer = unzipping.writable.getWriter();
  const handing = unpackEach(pack, unzipping.readable, (file, content) => writeFile(file.path, content.slice()));
  handing.catch(() => writer.abort().catch(() => {}));
  const bytes = await Promise.race([handing.then(() => { throw new Mismatch(`${pack.file} unpacked before its end`); }),
    download(pack.file, { length: pack.length, sha: pack.sha256, onChunk: (chunk, got) => {
      waitingFilled.style.width = Math.round((100 * got) / pack.length) + '%';
      writer.write(chunk.slice()).catch(() => {});
    } })]);
  writer.close().catch(() => {});
  await handing;
  keepForOffline(pack.file, bytes);
}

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
export function loadRest() {
  restMedia(restPack).then(() => {
    page.restArrived = true;
    page.restArrivedFrame = gameFrames();
    setTimeout(() => {
      page.bytesInAll = bytesOverTheWire(performance.now());
      console.log('torlune: every file arrived, ' + page.bytesInAll + ' bytes downloaded in all');
    }, 0);
  }, stopped);
}

// What the list must hold before anything is fetched by it.
function listed(list) {
  const entry = (e) => e && typeof e.file === 'string' && /^[\w.-]+$/.test(e.file);
  const pack = (p) => entry(p) && Number.isSafeInteger(p.length) && Number.isSafeInteger(p.bytes) &&
    Array.isArray(p.files) && p.files.every((f) => typeof f.path === 'string' && Number.isSafeInteger(f.size) && f.size >= 0) &&
    p.files.reduce((sum, f) => sum + f.size, 0) === p.bytes;
  return list && Array.isArray(list.packs) && list.packs.length === 2 && list.packs.every(pack) &&
    entry(list.wasm) && Number.isSafeInteger(list.wasm.bytes) && entry(list.script) && Number.isSafeInteger(list.script.bytes);
}

// The list, the title's media, the WebAssembly and the script, in parallel;
// the game starts once the title's media are in its file system.
export async function loadGame() {
  let list;
  try {
    const bytes = await download('media.json', { most: 1024 * 1024 });
    list = JSON.parse(new TextDecoder().decode(bytes));
  } catch (e) {
    return stopped(e instanceof Mismatch ? e : new Mismatch('media.json is not the game\'s list of files (' + e.message + ')'));
  }
  if (!listed(list)) return stopped(new Mismatch('media.json does not list the game\'s files as the page expects'));
  page.release = list.release || '';
  const [titlePack, rest] = list.packs;
  restPack = rest;
  for (const file of rest.files) pending.add(file.path);
  toLoad = titlePack.length + list.wasm.bytes + list.script.bytes;

  const title = titleMedia(titlePack);
  title.catch(stopped);
  const wasm = wasmBody(list.wasm);
  Module.instantiateWasm = (imports, done) => {
    WebAssembly.instantiateStreaming(new Response(wasm, { headers: { 'Content-Type': 'application/wasm' } }), imports)
      .then((result) => done(result.instance, result.module), (e) => {
        if (!(e instanceof Mismatch)) fail('The game stopped: its WebAssembly could not be started (' + e + ').');
      });
    return {};
  };
  Module.preRun = [() => {
    Module.addRunDependency('title media');
    title.then((files) => {
      for (const [path, bytes] of files) writeFile(path, bytes);
      Module.removeRunDependency('title media');
    }, () => {});
  }];

  let script;
  try {
    script = await download(list.script.file, { length: list.script.bytes, sha: list.script.sha256,
                                                onChunk: (c) => progress(c.length) });
  } catch (e) {
    return stopped(e);
  }
  keepForOffline(list.script.file, script);
  runScript(list.script.file, script);
}

// The game's script, run from the bytes that were checked; one that cannot
// be parsed is named by the page (stops.js).
function runScript(file, bytes) {
  const element = document.createElement('script');
  element.src = URL.createObjectURL(new Blob([bytes], { type: 'text/javascript' }));
  element.dataset.file = file;
  document.body.appendChild(element);
}
