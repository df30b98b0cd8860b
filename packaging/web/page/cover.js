// The cover over the title until the player taps, clicks or presses a key
// (browsers start sound only then: the kit's sound starts itself from that
// gesture); the game stands still under it.
import { element, Module, page } from './state.js';
import { requestFrame } from './frame_time.js';

const cover = element('cover'), canvas = element('canvas');

export function showCover() {
  page.state = 'cover';
  cover.classList.remove('loading');
  element('words').textContent = 'Tap, click or press a key to play';
  workUnderCover();
}

// What the game's first frames would do (read the files that arrived, make
// the first pictures ready) goes on under the cover, a frame's worth at each
// animation frame, so that they need not.
function workUnderCover() {
  if (page.state !== 'cover') return;
  if (Module._torlune_work_ahead) Module._torlune_work_ahead();
  requestFrame(workUnderCover);
}

export function play() {
  page.state = 'playing';
  document.body.classList.add('playing');
  cover.classList.remove('shown');
  // A focus that scrolled would move a site's page around the game's frame.
  canvas.focus({ preventScroll: true });
  Module.resumeMainLoop();
}

cover.addEventListener('click', () => {
  if (page.state === 'cover') play();
});
