// However the game stops, the page says so in words, the console keeping the
// detail: its script cannot be parsed, its code traps, an exception nobody
// caught, or the game's own abort.
import { fail, Module, page } from './state.js';

// An error from the page's own origin or its WebAssembly (a browser's add-on has its own).
const ours = (event) => !event.filename || event.filename.startsWith('blob:' + location.origin) ||
  event.filename.startsWith(location.origin) || event.filename.startsWith('wasm:');

class Abort extends Error {} // the game's own, with its reason

function describe(error, file) {
  if (error instanceof Abort) return `the game ended on an error (${error.message})`;
  if (error instanceof SyntaxError && file) return `its script ${file} could not be read (${error})`;
  if (typeof WebAssembly === 'object' && error instanceof WebAssembly.RuntimeError)
    return `a fault in the game's code (${error})`;
  if (typeof error === 'number') return `the game's code threw an exception it did not catch (${error})`;
  return `an error the game did not expect (${(error && error.message) || error})`;
}

function stop(error, file) {
  if (page.state === 'failed') return;
  console.error('torlune: the game stopped:', error, error && error.stack ? error.stack : '');
  fail('The game stopped: ' + describe(error, file) + '. Reloading the page starts it again.');
}

window.addEventListener('error', (event) => {
  if (!ours(event)) return;
  const script = document.querySelector('script[data-file]');
  const file = script && event.filename === script.src ? script.dataset.file : '';
  stop(event.error !== undefined && event.error !== null ? event.error : event.message, file);
});
window.addEventListener('unhandledrejection', (event) => stop(event.reason, ''));
Module.onAbort = (what) => stop(new Abort(String(what)), '');
