// Touch controls drawn by the page, followed finger by finger. Each control
// goes down and up in the game as the key it stands for (the kit's touch
// controls, kit/input/touch_web.cpp, in the same order).
import { canFullscreen } from './fullscreen.js';
import { fit } from './fitting.js';
import { play } from './cover.js';
import { element, Module, page } from './state.js';

const controlNames = ['left', 'right', 'up', 'down', 'rise', 'shoot', 'pause', 'air', 'quit'];
const stage = element('stage'), controlsLayer = element('controls'), pad = element('pad'), thumb = element('thumb');
const pausedSheet = element('paused'), note = element('note');
const holders = new Map(controlNames.map((name) => [name, new Set()])); // control -> the fingers holding it
const fingers = new Map(); // touch identifier -> {on: 'pad' | control name | null, holds: Set}
const deadZone = 0.22;     // of the pad's radius: a thumb resting at its centre holds nothing
const padReach = 1.4;      // of its radius: a thumb sliding further has left the pad

const padArrows = {};
for (const arrow of pad.querySelectorAll('.arrow')) padArrows[arrow.dataset.way] = arrow;

function send(name, down) {
  if (Module._torlune_touch) Module._torlune_touch(controlNames.indexOf(name), down ? 1 : 0);
  if (name === 'pause' || name === 'quit') return;
  const shown = name in padArrows ? padArrows[name] : controlsLayer.querySelector(`[data-control="${name}"]`);
  if (shown) shown.classList.toggle('held', down);
}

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

export function liftAll() {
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

export function showTouchControls(on) {
  if (on === page.touchShown) return;
  page.touchShown = on;
  document.body.classList.toggle('touch', on);
  if (!on) liftAll();
  fit();
  if (on) noteHomeScreen();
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
export function followPause() {
  const paused = !!(Module._torlune_paused && Module._torlune_paused());
  if (paused === page.paused) return;
  page.paused = paused;
  document.body.classList.toggle('paused', paused);
  liftAll();
}
