// The page around the game: it checks the browser can run it, downloads the
// game and the media the title needs under a loading bar, shows the title
// under a cover until the player taps, clicks or presses a key (browsers start
// sound only then), shows the picture as large as it stays sharp, draws touch
// controls for a touch screen, and brings in the rest of the media while the
// title and the story play. It stores nothing.
'use strict';

(function () {
  const Module = (window.Module = window.Module || {});
  const width = 640, height = 480;
  const element = (id) => document.getElementById(id);
  const canvas = element('canvas'), stage = element('stage'), picture = element('picture'), view = element('view');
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
    heaviestSteps: [],      // the ten heaviest stepping frames: {ms, frame (the last), steps (game steps in it)}
    wholeFrames: 0,         // stepping frames measured with the pictures they left to make ready between frames
    wholeFrameTenths: new Uint32Array(501), // how many took each tenth of a ms, stepping and that work together
    heaviestWholeFrameMs: 0, // the longest of them
    workBetweenFrames: 0,   // tasks of pictures made ready ahead, run after a frame went to the screen
    workBetweenMs: 0,       // the time they took in all
    heaviestWorkBetweenMs: 0, // and the longest of them
    copies: 0,              // enlarged copies made of the game's picture
    copyMs: 0,              // and the time they took in all
    intervals: 0,           // how many such intervals were measured
    intervalsOver33Ms: 0,   // and how many of them were longer than two frames
    longIntervalFrames: [], // the game frames the first 20 of those ended on
    restArrivedFrame: 0,    // the game frame when the last media file arrived
    readByTest: false,      // a test read the canvas since the last animation frame, holding the page
    picture: null,          // how the picture is shown: {way, scale, enlargement, left, top, width, height} (CSS px)
    touchShown: false,      // the touch controls are on (a touch came last, not a mouse or a key)
    paused: false,          // the game's paused panel shows
    awake: false,           // the page holds a screen wake lock
    noteShown: false,       // the one-time note about the home screen was shown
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

  // The time (ms) within which `share` of the frames counted in tenths of a ms took.
  const percentile = (tenths, count, share) => {
    let counted = 0;
    for (let tenth = 0; tenth < tenths.length; tenth++) {
      counted += tenths[tenth];
      if (counted > 0 && counted >= share * count) return (tenth + 1) / 10;
    }
    return 0;
  };
  // Over the whole visit: the stepping animation frames, and those with their work between frames.
  page.stepPercentile = (share) => percentile(page.stepTenths, page.steps, share);
  page.wholeFramePercentile = (share) => percentile(page.wholeFrameTenths, page.wholeFrames, share);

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

  // ---- the picture: as large as it stays sharp -----------------------------------
  // Whole multiples of 640 x 480 in device pixels where one fills most of the
  // room; otherwise a nearest-pixel enlargement to the next whole multiple,
  // drawn smooth down to the fit, so every game pixel keeps the same size and
  // its edges blur evenly by at most a device pixel. Below 1x, one smooth step
  // from the game's own pixels. The player may ask for whole multiples only.
  const wholeEnough = 0.85; // a whole multiple this close to the fit fills "most" of the room
  let exactMultiples = false;  // the player's choice, for this visit only
  let enlargement = 0;          // of #view over the game's pixels, 0 when unused

  function placePicture() {
    const ratio = window.devicePixelRatio || 1;
    const roomWidth = stage.clientWidth, portrait = stage.clientHeight > roomWidth;
    // Portrait with touch: the picture across the top, the controls below it.
    const roomHeight = page.touchShown && portrait ? Math.min(stage.clientHeight - controlsBelow(roomWidth),
                                                             roomWidth * height / width) : stage.clientHeight;
    const fitScale = Math.min((roomWidth * ratio) / width, (roomHeight * ratio) / height);
    const whole = Math.floor(fitScale);
    let way, scale;
    if (whole >= 1 && (exactMultiples || whole / fitScale >= wholeEnough)) [way, scale] = ['whole', whole];
    else if (fitScale <= 1) [way, scale] = ['smooth', fitScale];
    else [way, scale] = ['enlarged', fitScale];
    const across = Math.round(width * scale), down = Math.round(height * scale); // device pixels
    // On whole device pixels, or even a whole multiple blurs.
    const left = Math.floor((roomWidth * ratio - across) / 2) / ratio;
    const top = page.touchShown && portrait ? 0 : Math.floor((roomHeight * ratio - down) / 2) / ratio;
    Object.assign(picture.style, { left: left + 'px', top: top + 'px', width: across / ratio + 'px', height: down / ratio + 'px' });
    picture.classList.toggle('smooth', way === 'smooth');
    picture.classList.toggle('enlarged', way === 'enlarged');
    enlargement = way === 'enlarged' ? Math.ceil(scale) : 0;
    if (enlargement && view.width !== width * enlargement) {
      view.width = width * enlargement;
      view.height = height * enlargement;
    }
    page.picture = { way, scale, enlargement, left, top, width: across / ratio, height: down / ratio };
    copyPicture();
    placeControls(left, top, across / ratio, down / ratio);
  }

  // The game's last picture into the enlarged copy, pixel for pixel.
  function copyPicture() {
    if (!enlargement || !canvas.width || !canvas.height) return; // (the game ended: the copy keeps its last picture)
    const context = view.getContext('2d');
    if (!context) return; // (a browser that cannot draw is told so in words)
    context.imageSmoothingEnabled = false;
    context.drawImage(canvas, 0, 0, view.width, view.height);
  }

  function fit() {
    placePicture();
  }
  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);

  const sharpness = element('sharpness');
  sharpness.addEventListener('click', (event) => {
    event.stopPropagation();
    exactMultiples = !exactMultiples;
    sharpness.setAttribute('aria-pressed', String(exactMultiples));
    sharpness.title = exactMultiples ? 'As large as stays sharp' : 'Exact pixel multiples, with black bars';
    fit();
    canvas.focus({ preventScroll: true });
  });

  // Where the page cannot go fullscreen (an iPhone's Safari, a site's frame
  // without allow="fullscreen"), it shows no button that cannot work; on a
  // phone the game added to the home screen opens without the browser's bars
  // (manifest.webmanifest).
  const canFullscreen = !!(document.fullscreenEnabled && stage.requestFullscreen);
  if (!canFullscreen) element('fullscreen').classList.add('unavailable');
  element('fullscreen').hidden = !canFullscreen;
  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (canFullscreen) {
      stage.requestFullscreen().then(() => {
        // A phone turned sideways stays so, where the browser lets a page say.
        if (page.touchShown && screen.orientation && screen.orientation.lock)
          screen.orientation.lock('landscape').catch(() => {});
      }, (e) => console.warn('torlune: no fullscreen: ' + e));
    }
  }
  element('fullscreen').addEventListener('click', (event) => {
    event.stopPropagation();
    toggleFullscreen();
    canvas.focus({ preventScroll: true });
  });

  // ---- keys: the page's own come first, before the game's handlers ----------
  const scrollingKeys = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', ' ', 'Spacebar',
                                 'PageUp', 'PageDown', 'Home', 'End']);
  let swallowedUntilUp = null; // the key that lifted the cover, kept from the game
  window.addEventListener('keydown', (event) => {
    showTouchControls(false);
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

  // ---- touch: controls drawn by the page, followed finger by finger ------------
  // Each control goes down and up in the game as the key it stands for (the
  // kit's touch controls, kit/input/touch_web.cpp, in the same order).
  const controlNames = ['left', 'right', 'up', 'down', 'rise', 'shoot', 'pause', 'air', 'quit'];
  const controlsLayer = element('controls'), pad = element('pad'), thumb = element('thumb');
  const pausedSheet = element('paused'), corner = element('corner'), note = element('note');
  const padWays = ['left', 'right', 'up', 'down'];
  const holders = new Map(controlNames.map((name) => [name, new Set()])); // control -> the fingers holding it
  const fingers = new Map(); // touch identifier -> {on: 'pad' | control name | null, holds: Set}
  const deadZone = 0.22;     // of the pad's radius: a thumb resting at its centre holds nothing
  const padReach = 1.4;      // of its radius: a thumb sliding further has left the pad

  function send(name, down) {
    if (Module._torlune_touch) Module._torlune_touch(controlNames.indexOf(name), down ? 1 : 0);
    if (name === 'pause' || name === 'quit') return;
    const shown = name in padArrows ? padArrows[name] : controlsLayer.querySelector(`[data-control="${name}"]`);
    if (shown) shown.classList.toggle('held', down);
  }
  const padArrows = {};
  for (const arrow of pad.querySelectorAll('.arrow')) padArrows[arrow.dataset.way] = arrow;

  // What a finger holds changed: a control goes down with its first finger and up with its last.
  function hold(id, finger, names) {
    for (const name of finger.holds)
      if (!names.has(name)) {
        const held = holders.get(name);
        held.delete(id);
        if (held.size === 0) send(name, false);
      }
    for (const name of names)
      if (!finger.holds.has(name)) {
        const held = holders.get(name);
        if (held.size === 0) send(name, true);
        held.add(id);
      }
    finger.holds = names;
  }

  const centreOf = (box) => [box.left + box.width / 2, box.top + box.height / 2];

  // The pad's ways under a thumb at (x, y): eight sectors, diagonals holding two.
  function padWaysAt(x, y, box) {
    const [cx, cy] = centreOf(box), radius = box.width / 2;
    const dx = x - cx, dy = y - cy, distance = Math.hypot(dx, dy);
    const ways = new Set();
    if (distance < deadZone * radius) return ways;
    const angle = (Math.atan2(dy, dx) * 180) / Math.PI; // 0 right, 90 down
    if (Math.abs(angle) < 67.5) ways.add('right');
    if (Math.abs(angle) > 112.5) ways.add('left');
    if (angle > 22.5 && angle < 157.5) ways.add('down');
    if (angle < -22.5 && angle > -157.5) ways.add('up');
    return ways;
  }

  function showThumb(x, y) {
    const box = pad.getBoundingClientRect();
    const [cx, cy] = centreOf(box), radius = box.width / 2;
    let dx = x - cx, dy = y - cy;
    const distance = Math.hypot(dx, dy), most = radius * 0.55;
    if (distance > most) [dx, dy] = [(dx * most) / distance, (dy * most) / distance];
    thumb.style.transform = x === null ? '' : `translate(${dx}px, ${dy}px)`;
  }

  const shownControls = () => [...(page.paused ? pausedSheet : controlsLayer).querySelectorAll('[data-control]')];

  // The control a finger put down at (x, y) lands on: the pad, a button, or none.
  function controlAt(x, y) {
    if (!page.paused) {
      const box = pad.getBoundingClientRect(), [cx, cy] = centreOf(box);
      if (Math.hypot(x - cx, y - cy) <= box.width / 2) return 'pad';
    }
    for (const control of shownControls()) {
      const box = control.getBoundingClientRect();
      if (x >= box.left && x <= box.right && y >= box.top && y <= box.bottom) return control.dataset.control;
    }
    return null;
  }

  // A finger down or moved: on the pad it holds the ways under it while it
  // stays near; on the play buttons it holds the one under it, sliding from
  // one to the next; on the paused screen's buttons only where it went down.
  function follow(touch, starting) {
    const x = touch.clientX, y = touch.clientY;
    let finger = fingers.get(touch.identifier);
    if (starting) {
      finger = { on: controlAt(x, y), holds: new Set() };
      fingers.set(touch.identifier, finger);
    }
    if (!finger) return;
    if (finger.on === 'pad') {
      const box = pad.getBoundingClientRect(), [cx, cy] = centreOf(box);
      if (Math.hypot(x - cx, y - cy) > (padReach * box.width) / 2) {
        finger.on = null;
        showThumb(null, null);
      } else {
        showThumb(x, y);
        hold(touch.identifier, finger, padWaysAt(x, y, box));
        return;
      }
    } else if (finger.on === 'rise' || finger.on === 'shoot' || (starting && finger.on === null)) {
      const under = page.paused ? null : controlAt(x, y);
      finger.on = under === 'rise' || under === 'shoot' ? under : null;
    } else if (finger.on && !starting) {
      // A paused screen's button or the pause: let go once the finger slides off it.
      if (controlAt(x, y) !== finger.on) finger.on = null;
    }
    hold(touch.identifier, finger, new Set(finger.on && finger.on !== 'pad' ? [finger.on] : []));
  }

  function lift(id) {
    const finger = fingers.get(id);
    if (!finger) return;
    if (finger.on === 'pad') showThumb(null, null);
    hold(id, finger, new Set());
    fingers.delete(id);
  }

  function liftAll() {
    for (const id of [...fingers.keys()]) lift(id);
  }

  // The page's own buttons (fullscreen, sharpness) keep their taps as clicks.
  const onPageButton = (event) => event.target instanceof Element && event.target.closest('button');

  stage.addEventListener('touchstart', (event) => {
    if (onPageButton(event)) return;
    event.preventDefault();
    showTouchControls(true);
    if (page.state !== 'playing') return;
    for (const touch of event.changedTouches) follow(touch, true);
  }, { passive: false });
  stage.addEventListener('touchmove', (event) => {
    if (onPageButton(event)) return;
    event.preventDefault();
    if (page.state !== 'playing') return;
    for (const touch of event.changedTouches) follow(touch, false);
  }, { passive: false });
  stage.addEventListener('touchend', (event) => {
    if (onPageButton(event)) return;
    event.preventDefault();
    for (const touch of event.changedTouches) lift(touch.identifier);
    // A lifted finger is a gesture the browser lets start sound.
    if (page.state === 'cover') play();
  }, { passive: false });
  stage.addEventListener('touchcancel', (event) => {
    for (const touch of event.changedTouches) lift(touch.identifier);
  });
  stage.addEventListener('contextmenu', (event) => event.preventDefault());
  // A mouse hides the controls (a touch's own compatibility events are no pointer's).
  window.addEventListener('pointermove', (event) => {
    if (event.pointerType === 'mouse' && (event.movementX || event.movementY)) showTouchControls(false);
  });
  window.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'mouse') showTouchControls(false);
  });

  function showTouchControls(on) {
    if (on === page.touchShown) return;
    page.touchShown = on;
    document.body.classList.toggle('touch', on);
    if (!on) liftAll();
    fit();
    if (on) noteHomeScreen();
  }

  // Sizes in CSS px from the room the screen gives, thumbs' sizes at the least.
  const clamp = (value, low, high) => Math.min(high, Math.max(low, value));
  function controlsBelow(roomWidth) {
    return Math.round(clamp(0.4 * roomWidth, 120, 200) + 2 * clamp(0.05 * roomWidth, 16, 40) + 40);
  }

  // The insets a phone's notch and rounded corners leave (the viewport covers them).
  const insetProbe = document.createElement('div');
  insetProbe.style.cssText = 'position:absolute;visibility:hidden;pointer-events:none;padding:env(safe-area-inset-top) ' +
    'env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
  document.body.appendChild(insetProbe);
  function insets() {
    const style = getComputedStyle(insetProbe);
    return ['Top', 'Right', 'Bottom', 'Left'].map((side) => parseFloat(style['padding' + side]) || 0);
  }

  function place(item, left, top, size, across = size) {
    Object.assign(item.style, { left: left + 'px', top: top + 'px', width: across + 'px', height: size + 'px' });
  }

  // Landscape: the pad for the left thumb, rise and shoot for the right, the
  // pause in the top right corner. Portrait: the same below the picture.
  function placeControls(pictureLeft, pictureTop, pictureWidth, pictureHeight) {
    const roomWidth = stage.clientWidth, roomHeight = stage.clientHeight;
    const [insetTop, insetRight, insetBottom, insetLeft] = insets();
    const portrait = roomHeight > roomWidth, short = portrait ? roomWidth : roomHeight;
    const padSize = Math.round(clamp((portrait ? 0.4 : 0.36) * short, 120, portrait ? 200 : 180));
    const button = Math.round(clamp((portrait ? 0.22 : 0.2) * short, 64, 100));
    const margin = Math.round(clamp((portrait ? 0.05 : 0.04) * short, 12, 40));
    const bottom = roomHeight - insetBottom - margin - (portrait ? 24 : 0);
    const left = insetLeft + margin, right = roomWidth - insetRight - margin;
    place(pad, left, bottom - padSize, padSize);
    // Shoot high and outside, rise low and inside, as the right thumb rests.
    place(element('shoot'), right - button, bottom - button - Math.round(button * 0.7), button);
    place(element('rise'), right - Math.round(button * 2.05), bottom - button, button);
    const small = 48, top = portrait ? Math.max(pictureTop + pictureHeight, insetTop) + margin : insetTop + margin;
    place(element('pause'), right - small, top, small);
    if (page.touchShown && portrait) {
      Object.assign(corner.style, { left: '', right: roomWidth - right + small + 10 + 'px', bottom: 'auto', top: top + 2 + 'px' });
    } else if (page.touchShown) { // the top left, above the pad, leaves the picture clear
      Object.assign(corner.style, { left: left + 'px', right: 'auto', bottom: 'auto', top: top + 2 + 'px' });
    } else {
      Object.assign(corner.style, { left: '', right: '', bottom: '', top: '' });
    }
    pausedSheet.style.top = portrait ? pictureTop + pictureHeight + 'px' : '';
    pausedSheet.style.alignContent = portrait ? 'center' : '';
  }

  // Once a visit: where a page cannot go fullscreen, the home screen can.
  function noteHomeScreen() {
    const standalone = window.matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches ||
                       navigator.standalone === true;
    if (canFullscreen || standalone || page.noteShown) return;
    page.noteShown = true;
    note.textContent = 'To play without the browser\u2019s bars, add TORLUNE to the home screen ' +
                       '(Share, then Add to Home Screen).';
    note.classList.add('shown');
    setTimeout(() => note.classList.remove('shown'), 7000);
  }
  note.addEventListener('touchend', () => note.classList.remove('shown'));

  // The paused panel shows: the paused screen's buttons instead of the controls,
  // every finger let go.
  function followPause() {
    const paused = !!(Module._torlune_paused && Module._torlune_paused());
    if (paused === page.paused) return;
    page.paused = paused;
    document.body.classList.toggle('paused', paused);
    liftAll();
  }

  // ---- the screen stays awake while the game plays -------------------------------
  let wakeLock = null, askingWake = false;
  function keepAwake() {
    const wanted = page.state === 'playing' && !page.paused && !document.hidden;
    if (wanted && !wakeLock && !askingWake && navigator.wakeLock) {
      askingWake = true;
      navigator.wakeLock.request('screen').then((lock) => {
        askingWake = false;
        wakeLock = lock;
        page.awake = true;
        lock.addEventListener('release', () => {
          if (wakeLock === lock) [wakeLock, page.awake] = [null, false];
        });
      }, () => { askingWake = false; });
    } else if (!wanted && wakeLock) {
      const lock = wakeLock;
      [wakeLock, page.awake] = [null, false];
      lock.release().catch(() => {});
    }
  }

  // ---- the game pauses itself when the player looks away -----------------------
  function pauseGame() {
    if (page.state === 'playing' && Module._torlune_pause) Module._torlune_pause();
  }
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) {
      liftAll();
      pauseGame();
    }
    keepAwake();
  });
  window.addEventListener('blur', () => {
    liftAll();
    pauseGame();
  });

  function showCover() {
    page.state = 'cover';
    cover.classList.remove('loading');
    words.textContent = 'Tap, click or press a key to play';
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
    document.body.classList.add('playing');
    cover.classList.remove('shown');
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === 'suspended') audio.resume();
    // A focus that scrolled would move a site's page around the game's frame.
    canvas.focus({ preventScroll: true });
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
  // The heaviest stepping frames, for finding what makes them so.
  function noteHeavy(ms, steps) {
    if (ms > page.heaviestStepMs) [page.heaviestStepMs, page.heaviestStepFrame] = [ms, gameFrames()];
    const heavy = page.heaviestSteps;
    if (heavy.length === 10 && ms <= heavy[9].ms) return;
    heavy.push({ ms: Math.round(ms * 10) / 10, frame: gameFrames(), steps });
    heavy.sort((a, b) => b.ms - a.ms);
    heavy.length = Math.min(heavy.length, 10);
  }
  let heldBefore = false;
  function afterIteration() {
    const now = performance.now();
    page.iterations++;
    const held = Module._torlune_held && Module._torlune_held();
    // The enlarged copy follows each new picture (a step's, or the paused panel's).
    if (gameFrames() !== framesBefore || held !== heldBefore) {
      copyPicture();
      if (enlargement) [page.copies, page.copyMs] = [page.copies + 1, page.copyMs + performance.now() - now];
    }
    heldBefore = held;
    followPause();
    keepAwake();
    if (held || page.readByTest) lastStep = 0; // paused, waiting or read by a test: not the game's hitch
    page.readByTest = false;
    if (gameFrames() === framesBefore) {
      if (!held && page.state === 'playing') page.framesWithoutStep++;
      return;
    }
    const stepMs = now - iterationStart;
    page.steps++;
    page.stepTenths[tenthOf(stepMs)]++;
    finishWholeFrame(0);
    if (framesBefore > 0) { // the first frame is start-up
      noteHeavy(stepMs, gameFrames() - framesBefore);
      unfinishedFrameMs = stepMs;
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

  // A stepping frame's cost, whole, once its pictures made ready after it are
  // done: in a task of their own (`work`), or at the next step's start, which
  // then counts them in its own time.
  const tenthOf = (ms) => Math.min(500, Math.floor(ms * 10));
  let unfinishedFrameMs = -1;
  function finishWholeFrame(work) {
    if (unfinishedFrameMs < 0) return;
    const ms = unfinishedFrameMs + work;
    unfinishedFrameMs = -1;
    page.wholeFrames++;
    page.wholeFrameTenths[tenthOf(ms)]++;
    page.heaviestWholeFrameMs = Math.max(page.heaviestWholeFrameMs, ms);
  }

  Module.torluneWorkedAhead = (ms) => {
    page.workBetweenFrames++;
    page.workBetweenMs += ms;
    page.heaviestWorkBetweenMs = Math.max(page.heaviestWorkBetweenMs, ms);
    finishWholeFrame(ms);
  };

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

  fit();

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
