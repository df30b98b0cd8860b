// The game keeps time by the display's frames: the time an animation frame
// is given is the screen's, where the moment its callback runs wobbles with
// whatever else the page did first, enough to step twice, then not at all.
import { Module } from './state.js';

export const requestFrame = window.requestAnimationFrame.bind(window); // the browser's own, for the page's work
window.requestAnimationFrame = (callback) => requestFrame((time) => {
  Module.torluneFrameTime = time;
  callback(time);
});
