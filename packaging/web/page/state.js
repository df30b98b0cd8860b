// What the page is doing and what it found, kept where the player's console
// (and anyone looking in) can read it; and the one way the page gives up.
export const width = 640, height = 480; // the game's picture
export const element = (id) => document.getElementById(id);
export const Module = (window.Module = window.Module || {});

export const page = (window.torlunePage = Object.assign(window.torlunePage || {}, {
  state: 'loading',         // loading, cover, playing, failed
  loadingPercent: 0,        // how far the loading bar went
  failure: '',
  firstFrameMs: 0,          // from opening the page to the title's first frame
  bytesBeforeFirstFrame: 0, // compressed, as they came over the wire
  bytesInAll: 0,            // once the last media file arrived
  restArrived: false,
  restArrivedFrame: 0,      // the game frame when the last media file arrived
  picture: null,            // how the picture is shown: {way, scale, enlargement, left, top, width, height} (CSS px)
  touchShown: false,        // the touch controls are on (a touch came last, not a mouse or a key)
  paused: false,            // the game's paused panel shows
  awake: false,             // the page holds a screen wake lock
  noteShown: false,         // the one-time note about the home screen was shown
  release: '',              // the game's release, as media.json names it
  offline: '',              // 'registered' once the service worker keeps the game for playing offline
  newRelease: false,        // a newer release came in the background and starts next time
}));

// The game frames run so far (the kit counts them).
export const gameFrames = () => (Module._torlune_frame_count ? Module._torlune_frame_count() : -1);

export function fail(text) {
  if (page.state === 'failed') return;
  page.state = 'failed';
  page.failure = text;
  console.error('torlune: ' + text);
  element('cover').classList.remove('shown');
  element('waiting').classList.remove('shown');
  const failure = element('failure');
  failure.textContent = text;
  failure.classList.add('shown');
  if (Module.pauseMainLoop) Module.pauseMainLoop();
}
