// Around each of the game's frames: the enlarged copy follows each new
// picture, the touch controls follow the paused panel, the screen stays
// awake while the game plays, and the first frame is announced.
import { keepAwake } from './awake.js';
import { copyPicture } from './fitting.js';
import './frame_time.js';
import { gameFrames, Module } from './state.js';
import { followPause } from './touch.js';

let framesBefore = 0, heldBefore = false, firstFrame = null;

function beforeIteration() {
  framesBefore = gameFrames();
}

function afterIteration() {
  const now = performance.now();
  const held = Module._torlune_held && Module._torlune_held();
  const stepped = gameFrames() !== framesBefore;
  // (A step's picture, or the paused panel's.)
  if (stepped || held !== heldBefore) copyPicture();
  heldBefore = held;
  followPause();
  keepAwake();
  if (stepped && firstFrame) {
    const reached = firstFrame;
    firstFrame = null;
    reached(now);
  }
}

// `reached(now)` is called once, after the game's first step.
export function followFrames(reached) {
  firstFrame = reached;
  Object.assign(Module, { preMainLoop: beforeIteration, postMainLoop: afterIteration });
}
