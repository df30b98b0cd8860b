// The page's own keys come first, before the game's handlers: the browser's
// scrolling keys stay in the game, fullscreen has its keys, and the key that
// lifts the cover never reaches the game.
import { play } from './cover.js';
import { toggleFullscreen } from './fullscreen.js';
import { page } from './state.js';
import { showTouchControls } from './touch.js';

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
