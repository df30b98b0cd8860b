// The page around the game: it checks the browser can run it, downloads the
// game and the media the title needs under a loading bar, shows the title
// under a cover until the player taps, clicks or presses a key, shows the
// picture as large as it stays sharp, draws touch controls for a touch
// screen, brings in the rest of the media while the title and the story
// play, keeps the game for playing offline, saves the run and watches a
// replay (replays.js). Each job has its module; this one starts them.
import './stops.js'; // first: whatever goes wrong from here on is said in words
import './awake.js';
import { showCover } from './cover.js';
import { fit } from './fitting.js';
import { followFrames } from './frames.js';
import './keys.js';
import { loadGame, loadRest, noteFirstFrame } from './loading.js';
import './replays.js';
import { offerOffline } from './offline.js';
import { element, fail, Module, page } from './state.js';
import './touch.js';
import './waiting.js';

// The game hands the canvas finished pictures: a 2D canvas is all it draws with.
// It keeps its picture between frames, so the page can read it and a scene
// that waits for its media keeps showing its last picture.
function canDraw() {
  try {
    return !!document.createElement('canvas').getContext('2d');
  } catch (e) {
    return false;
  }
}

// The title's first frame: the game stands still under the cover, and the rest of the media come in.
followFrames((now) => {
  noteFirstFrame(now);
  if (page.state === 'loading') {
    Module.pauseMainLoop();
    showCover();
  }
  loadRest();
  offerOffline();
});

Object.assign(Module, {
  canvas: element('canvas'),
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
});

fit();

if (typeof WebAssembly !== 'object')
  fail('This browser cannot run WebAssembly, which the game is made of. ' +
       'A recent Firefox, Chrome, Edge or Safari can, with WebAssembly turned on.');
else if (typeof DecompressionStream !== 'function')
  fail('This browser is too old to unpack the game\'s files. A recent Firefox, Chrome, Edge or Safari can.');
else if (!canDraw())
  fail('This browser cannot draw on the page\'s canvas, where the game shows its picture. ' +
       'A recent Firefox, Chrome, Edge or Safari can.');
else loadGame();
