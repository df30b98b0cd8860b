// While the game plays the screen stays awake; when the player looks away
// (another tab, another window) the game pauses itself and lets every finger go.
import { Module, page } from './state.js';
import { liftAll } from './touch.js';

let wakeLock = null, askingWake = false;
export function keepAwake() {
  const wanted = page.state === 'playing' && !page.paused && !document.hidden;
  if (wanted && !wakeLock && !askingWake && navigator.wakeLock) {
    askingWake = true;
    navigator.wakeLock.request('screen').then((lock) => {
      askingWake = false;
      wakeLock = lock;
      page.awake = true;
      lock.addEventListener('release', () => {
        if (wakeLock === lock) [wakeLock, page.awake] = [null, false];
      });
    }, () => { askingWake = false; });
  } else if (!wanted && wakeLock) {
    const lock = wakeLock;
    [wakeLock, page.awake] = [null, false];
    lock.release().catch(() => {});
  }
}

function pauseGame() {
  if (page.state === 'playing' && Module._torlune_pause) Module._torlune_pause();
}
document.addEventListener('visibilitychange', () => {
  if (document.hidden) {
    liftAll();
    pauseGame();
  }
  keepAwake();
});
window.addEventListener('blur', () => {
  liftAll();
  pauseGame();
});
