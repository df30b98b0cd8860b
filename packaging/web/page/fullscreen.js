// Fullscreen by the corner's button, F11 or Alt+Enter. Where the page cannot
// go fullscreen (an iPhone's Safari, a site's frame without
// allow="fullscreen"), it shows no button that cannot work; on a phone the
// game added to the home screen opens without the browser's bars
// (manifest.webmanifest).
import { element, page } from './state.js';

const stage = element('stage'), button = element('fullscreen');
export const canFullscreen = !!(document.fullscreenEnabled && stage.requestFullscreen);
if (!canFullscreen) button.classList.add('unavailable');
button.hidden = !canFullscreen;

export function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else if (canFullscreen) {
    stage.requestFullscreen().then(() => {
      // A phone turned sideways stays so, where the browser lets a page say.
      if (page.touchShown && screen.orientation && screen.orientation.lock)
        screen.orientation.lock('landscape').catch(() => {});
    }, (e) => console.warn('torlune: no fullscreen: ' + e));
  }
}
button.addEventListener('click', (event) => {
  event.stopPropagation();
  toggleFullscreen();
  element('canvas').focus({ preventScroll: true });
});
