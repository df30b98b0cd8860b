// The picture, as large as it stays sharp. Whole multiples of 640 x 480 in
// device pixels where one fills most of the room; otherwise a nearest-pixel
// enlargement to the next whole multiple, drawn smooth down to the fit, so
// every game pixel keeps the same size and its edges blur evenly by at most a
// device pixel. Below 1x, one smooth step from the game's own pixels. The
// player may ask for whole multiples only.
import { element, height, page, width } from './state.js';
import { controlsBelow, placeControls } from './touch_layout.js';

const canvas = element('canvas'), stage = element('stage'), picture = element('picture'), view = element('view');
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
export function copyPicture() {
  if (!enlargement || !canvas.width || !canvas.height) return; // (the game ended: the copy keeps its last picture)
  const context = view.getContext('2d');
  if (!context) return; // (a browser that cannot draw is told so in words)
  context.imageSmoothingEnabled = false;
  context.drawImage(canvas, 0, 0, view.width, view.height);
}

export function fit() {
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
