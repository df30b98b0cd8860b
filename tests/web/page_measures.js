// What the browser tests measure in the page, put in before the page's own
// scripts (the test server adds it to index.html's head): the page's frames,
// the game's steps in them and the time they took, the enlarged copies, and
// a copy of the errors and warnings, for browsers whose console a test
// cannot read. Everything lands on window.torlunePage beside the page's own
// state; other test scripts watch each frame through torluneAfterFrame.
'use strict';

(() => {
  const page = (window.torlunePage = window.torlunePage || {});
  Object.assign(page, {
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
    readByTest: false,      // a test read the canvas since the last animation frame, holding the page
    problems: [],           // the errors and warnings the page met
  });

  // ---- the console's errors and warnings (the first 100) --------------------------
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
  const tenthOf = (ms) => Math.min(500, Math.floor(ms * 10));

  // ---- the enlarged copies: what the page draws into #view ---------------------------
  const drawImage = CanvasRenderingContext2D.prototype.drawImage;
  CanvasRenderingContext2D.prototype.drawImage = function (...given) {
    if (this.canvas.id !== 'view') return drawImage.apply(this, given);
    const began = performance.now();
    const result = drawImage.apply(this, given);
    [page.copies, page.copyMs] = [page.copies + 1, page.copyMs + performance.now() - began];
    return result;
  };

  // ---- the game's frames ------------------------------------------------------------
  const module = (window.Module = window.Module || {});
  const gameFrames = () => (module._torlune_frame_count ? module._torlune_frame_count() : page.iterations);
  let iterationStart = 0, framesBefore = 0, lastStep = 0, unfinishedFrameMs = -1;

  // The heaviest stepping frames, for finding what makes them so.
  function noteHeavy(ms, steps) {
    if (ms > page.heaviestStepMs) [page.heaviestStepMs, page.heaviestStepFrame] = [ms, gameFrames()];
    const heavy = page.heaviestSteps;
    if (heavy.length === 10 && ms <= heavy[9].ms) return;
    heavy.push({ ms: Math.round(ms * 10) / 10, frame: gameFrames(), steps });
    heavy.sort((a, b) => b.ms - a.ms);
    heavy.length = Math.min(heavy.length, 10);
  }

  // A stepping frame's cost, whole, once its pictures made ready after it are
  // done: in a task of their own (`work`), or at the next step's start, which
  // then counts them in its own time.
  function finishWholeFrame(work) {
    if (unfinishedFrameMs < 0) return;
    const ms = unfinishedFrameMs + work;
    unfinishedFrameMs = -1;
    page.wholeFrames++;
    page.wholeFrameTenths[tenthOf(ms)]++;
    page.heaviestWholeFrameMs = Math.max(page.heaviestWholeFrameMs, ms);
  }
  module.torluneWorkedAhead = (ms) => {
    page.workBetweenFrames++;
    page.workBetweenMs += ms;
    page.heaviestWorkBetweenMs = Math.max(page.heaviestWorkBetweenMs, ms);
    finishWholeFrame(ms);
  };

  function measure(now) {
    page.iterations++;
    const held = module._torlune_held && module._torlune_held();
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
    // (The loop is held, not stepped, under the cover: the interval measure restarts after it.)
    lastStep = page.state === 'playing' ? iterationStart : 0;
  }

  // The page's own hooks around each frame are kept, and called inside the measure.
  window.torluneAfterFrame = [];
  let before = null, after = null;
  function beforeFrame() {
    iterationStart = performance.now();
    framesBefore = gameFrames();
    return before ? before() : undefined;
  }
  function afterFrame() {
    const now = performance.now();
    if (after) after();
    measure(now);
    for (const watcher of window.torluneAfterFrame) watcher();
  }
  // (The game's script copies Module's settings back onto it, these included.)
  Object.defineProperty(module, 'preMainLoop', {
    configurable: true, enumerable: true, get: () => beforeFrame,
    set: (given) => { if (given !== beforeFrame) before = given; },
  });
  Object.defineProperty(module, 'postMainLoop', {
    configurable: true, enumerable: true, get: () => afterFrame,
    set: (given) => { if (given !== afterFrame) after = given; },
  });
})();
