// The page around the game: it checks the browser can run it, downloads the
// game and the media the title needs under a loading bar, shows the title
// under a cover until the player clicks or presses a key (browsers start sound
// only then), scales the picture by whole multiples, and brings in the rest of
// the media while the title and the story play. It stores nothing.
'use strict';

(function () {
  const Module = (window.Module = window.Module || {});
  const width = 640, height = 480;
  const element = (id) => document.getElementById(id);
  const canvas = element('canvas'), stage = element('stage');
  const cover = element('cover'), filled = element('filled'), words = element('words');
  const waiting = element('waiting'), waitingFilled = element('waiting-filled');
  const failure = element('failure');

  // What the page measured, for the player's console and the browser test.
  const page = (window.torlunePage = {
    state: 'loading',       // loading, cover, playing, failed
    loadingPercent: 0,      // how far the loading bar went
    failure: '',
    firstFrameMs: 0,        // from opening the page to the title's first frame
    bytesBeforeFirstFrame: 0, // compressed, as they came over the wire
    bytesInAll: 0,          // once the last media file arrived
    restArrived: false,
    iterations: 0,          // the browser's animation frames the game ran in
    framesWithoutStep: 0,   // those of them in which the playing game took no step
    steps: 0,               // those of them that stepped the game
    stepTenths: new Uint32Array(501), // how many took each tenth of a ms to step (the last: 50 ms or more)
    longestIntervalMs: 0,   // between two frames that stepped the game
    heaviestStepMs: 0,      // the longest the game took to step, over the whole visit
    heaviestStepFrame: 0,   // and the game frame it ended on
    intervals: 0,           // how many such intervals were measured
    intervalsOver33Ms: 0,   // and how many of them were longer than two frames
    longIntervalFrames: [], // the game frames the first 20 of those ended on
    restArrivedFrame: 0,    // the game frame when the last media file arrived
    readByTest: false,      // a test read the canvas since the last animation frame, holding the page
    problems: [],           // the errors and warnings the page met, for browsers whose console a test cannot read
  });

  // A copy of what went wrong, kept in the page (the first 100).
  const keep = (kind, what) => {
    if (page.problems.length < 100) page.problems.push(kind + ': ' + what);
  };
  for (const kind of ['error', 'warn']) {
    const original = console[kind].bind(console);
    console[kind] = (...what) => {
      keep(kind, what.map(String).join(' '));
      original(...what);
    };
  }
  window.addEventListener('error', (event) => keep('error', event.message));
  window.addEventListener('unhandledrejection', (event) => keep('error', String(event.reason)));

  // The time (ms) within which `share` of the stepping animation frames stepped, over the whole visit.
  page.stepPercentile = (share) => {
    let counted = 0;
    for (let tenth = 0; tenth < page.stepTenths.length; tenth++) {
      counted += page.stepTenths[tenth];
      if (counted > 0 && counted >= share * page.steps) return (tenth + 1) / 10;
    }
    return 0;
  };

  function fail(text) {
    if (page.state === 'failed') return;
    page.state = 'failed';
    page.failure = text;
    console.error('torlune: ' + text);
    cover.classList.remove('shown');
    waiting.classList.remove('shown');
    failure.textContent = text;
    failure.classList.add('shown');
    if (Module.pauseMainLoop) Module.pauseMainLoop();
  }

  // The game hands the canvas finished pictures: a 2D canvas is all it draws with.
  // It keeps its picture between frames, so the page can read it and a scene
  // that waits for its media keeps showing its last picture.
  function canDraw() {
    try {
      return !!document.createElement('canvas').getContext('2d');
    } catch (e) {
      return false;
    }
  }

  // ---- the picture: whole multiples of 640 x 480 in device pixels, centred ----
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const across = stage.clientWidth * ratio, down = stage.clientHeight * ratio;
    let scale = Math.floor(Math.min(across / width, down / height));
    if (scale < 1) scale = Math.min(across / width, down / height); // a page smaller than the game
    canvas.style.width = (width * scale) / ratio + 'px';
    canvas.style.height = (height * scale) / ratio + 'px';
  }
  window.addEventListener('resize', fit);
  fit();

  // A site's frame without allow="fullscreen", or a phone's browser that gives
  // only videos the whole screen, has no button that cannot work.
  const fullscreenAllowed = !!(document.fullscreenEnabled && stage.requestFullscreen);
  element('fullscreen').hidden = !fullscreenAllowed;
  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (fullscreenAllowed) stage.requestFullscreen().catch((e) => console.warn('torlune: no fullscreen: ' + e));
    else console.log('torlune: this page may not fill the screen here (a frame without allow="fullscreen")');
  }
  element('fullscreen').addEventListener('click', (event) => {
    event.stopPropagation();
    toggleFullscreen();
    canvas.focus();
  });

  // ---- keys: the page's own come first, before the game's handlers ----------
  const scrollingKeys = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', ' ', 'Spacebar',
                                 'PageUp', 'PageDown', 'Home', 'End']);
  let swallowedUntilUp = null; // the key that lifted the cover, kept from the game
  window.addEventListener('keydown', (event) => {
    if (scrollingKeys.has(event.key)) event.preventDefault();
    const fullscreenKey = event.key === 'F11' || (event.key === 'Enter' && event.altKey);
    if (fullscreenKey || page.state !== 'playing') {
      event.preventDefault();
      event.stopImmediatePropagation();
      if (fullscreenKey && !event.repeat) toggleFullscreen();
      else if (page.state === 'cover') {
        swallowedUntilUp = event.code;
        play();
      }
    }
  }, true);
  window.addEventListener('keyup', (event) => {
    if (scrollingKeys.has(event.key)) event.preventDefault();
    if (event.code === swallowedUntilUp || page.state !== 'playing') {
      swallowedUntilUp = null;
      event.stopImmediatePropagation();
    }
  }, true);
  cover.addEventListener('click', () => {
    if (page.state === 'cover') play();
  });

  // ---- the game pauses itself when the player looks away -----------------------
  function pauseGame() {
    if (page.state === 'playing' && Module._torlune_pause) Module._torlune_pause();
  }
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) pauseGame();
  });
  window.addEventListener('blur', pauseGame);

  function showCover() {
    page.state = 'cover';
    cover.classList.remove('loading');
    words.textContent = 'Click or press a key to play';
    workUnderCover();
  }

  // The game stands still under the cover, but what its first frames would do
  // (read the files that arrived, make the first pictures ready) goes on, a
  // frame's worth at each animation frame, so that they need not.
  function workUnderCover() {
    if (page.state !== 'cover') return;
    if (Module._torlune_work_ahead) Module._torlune_work_ahead();
    requestFrame(workUnderCover);
  }

  function play() {
    page.state = 'playing';
    cover.classList.remove('shown');
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === 'suspended') audio.resume();
    canvas.focus();
    Module.resumeMainLoop();
  }

  // ---- downloads ----------------------------------------------------------------
  let loaded = 0, toLoad = 1;
  function progress(bytes) {
    loaded += bytes;
    const percent = Math.min(100, Math.round((100 * loaded) / toLoad));
    filled.style.width = percent + '%';
    page.loadingPercent = percent;
    element('bar').setAttribute('aria-valuenow', String(percent));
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

  function bytesOverTheWire(until) {
    const navigation = performance.getEntriesByType('navigation')[0];
    let bytes = navigation ? navigation.transferSize : 0;
    for (const entry of performance.getEntriesByType('resource'))
      if (entry.responseEnd <= until) bytes += entry.transferSize;
    return bytes;
  }

  // ---- the game's frames ---------------------------------------------------------
  const gameFrames = () => (Module._torlune_frame_count ? Module._torlune_frame_count() : page.iterations);
  let iterationStart = 0, framesBefore = 0, lastStep = 0;
  function beforeIteration() {
    iterationStart = performance.now();
    framesBefore = gameFrames();
  }
  function afterIteration() {
    const now = performance.now();
    page.iterations++;
    const held = Module._torlune_held && Module._torlune_held();
    if (held || page.readByTest) lastStep = 0; // paused, waiting or read by a test: not the game's hitch
    page.readByTest = false;
    if (gameFrames() === framesBefore) {
      if (!held && page.state === 'playing') page.framesWithoutStep++;
      return;
    }
    page.steps++;
    page.stepTenths[Math.min(500, Math.floor((now - iterationStart) * 10))]++;
    if (framesBefore > 0 && now - iterationStart > page.heaviestStepMs) { // the first frame is start-up
      page.heaviestStepMs = now - iterationStart;
      page.heaviestStepFrame = gameFrames();
    }
    if (lastStep && page.state === 'playing') {
      const interval = iterationStart - lastStep;
      page.longestIntervalMs = Math.max(page.longestIntervalMs, interval);
      if (interval > 2 * 1000 / 60 && page.intervalsOver33Ms++ < 20) page.longIntervalFrames.push(gameFrames());
      page.intervals++;
    }
    lastStep = iterationStart;
    if (!page.firstFrameMs) firstFrame(now);
  }
  // The game keeps time by the display's frames: the time an animation frame
  // is given is the screen's, where the moment its callback runs wobbles with
  // whatever else the page did first, enough to step twice, then not at all.
  const requestFrame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => requestFrame((time) => {
    Module.torluneFrameTime = time;
    callback(time);
  });
  // The loop is held (not stepped) under the cover, and the interval measure restarts.
  const holdLoop = () => { Module.pauseMainLoop(); lastStep = 0; };

  function firstFrame(now) {
    page.firstFrameMs = Math.round(now);
    page.bytesBeforeFirstFrame = bytesOverTheWire(now);
    console.log('torlune: first frame ' + page.firstFrameMs + ' ms after opening the page, after ' +
                page.bytesBeforeFirstFrame + ' bytes downloaded');
    if (page.state === 'loading') {
      holdLoop();
      showCover();
    }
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

  // The kit says when a scene waits for media that have not arrived yet.
  Module.torluneWaiting = (on) => waiting.classList.toggle('shown', !!on && page.state !== 'failed');

  // ---- start ------------------------------------------------------------------------
  let restPack = null;
  Object.assign(Module, {
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    preMainLoop: beforeIteration,
    postMainLoop: afterIteration,
    onAbort: (what) => fail('The game stopped because of an error (' + what + '). Reloading the page starts it again.'),
  });

  async function start() {
    if (typeof WebAssembly !== 'object')
      return fail('This browser cannot run WebAssembly, which the game is made of. ' +
                  'A recent Firefox, Chrome, Edge or Safari can, with WebAssembly turned on.');
    if (typeof DecompressionStream !== 'function')
      return fail('This browser is too old to unpack the game\'s files. ' +
                  'A recent Firefox, Chrome, Edge or Safari can.');
    if (!canDraw())
      return fail('This browser cannot draw on the page\'s canvas, where the game shows its picture. ' +
                  'A recent Firefox, Chrome, Edge or Safari can.');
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

  start();
})();
