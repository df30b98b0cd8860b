// Where the touch controls go: sizes in CSS px from the room the screen
// gives, thumbs' sizes at the least, clear of a phone's notch and corners.
import { element, page } from './state.js';

const stage = element('stage'), pad = element('pad'), corner = element('corner'), pausedSheet = element('paused');
const clamp = (value, low, high) => Math.min(high, Math.max(low, value));

// The height the controls take below the picture, portrait.
export function controlsBelow(roomWidth) {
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
export function placeControls(pictureLeft, pictureTop, pictureWidth, pictureHeight) {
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
