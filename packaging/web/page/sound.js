// The game's sound: browsers start it only from a player's gesture.
import { Module } from './state.js';

export function startSound() {
  const audio = Module.SDL2 && Module.SDL2.audioContext;
  if (audio && audio.state === 'suspended') audio.resume();
}
