// TORLUNE's replays in the page: "Save replay" downloads the run so far (on
// the paused screen, and once the ending has returned to the title); a replay
// dropped on the page, chosen with the cover's button or named by ?watch=URL
// (this site's own) is handed to the game, which watches it or says in words
// why it cannot. The page keeps nothing: the file goes into the game's own
// memory and the download is made from it on the spot.
import { requestFrame } from './frame_time.js';
import { element, Module } from './state.js';

const cover = element('cover'), words = element('words');
const replays = (window.torluneReplays = { watching: false, name: '', lastAnswer: null, saved: 0 });

// ---- saving the run ------------------------------------------------------------
const save = document.createElement('button');
save.id = 'save-replay';
save.type = 'button';
save.textContent = 'Save replay';
save.title = 'Download this run as a replay (.torlune-replay)';
document.body.appendChild(save);

const ready = () => !!(Module.calledRun && Module._torlune_replay_prepare && Module.HEAPU8);

function fileName() {
  const now = new Date(), two = (n) => String(n).padStart(2, '0');
  return 'torlune-' + now.getFullYear() + '-' + two(now.getMonth() + 1) + '-' + two(now.getDate()) + '-' +
         two(now.getHours()) + two(now.getMinutes()) + '.torlune-replay';
}

function saveReplay() {
  if (!ready()) return;
  const size = Module._torlune_replay_prepare();
  if (size <= 0) return;
  const at = Module._torlune_replay_data();
  const bytes = Module.HEAPU8.slice(at, at + size);
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/x-torlune-replay' }));
  link.download = fileName();
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  replays.saved += 1;
}
// Pressed by touch, mouse or keys alike; the game never sees it.
save.addEventListener('click', (event) => {
  event.stopPropagation();
  saveReplay();
});
save.addEventListener('touchstart', (event) => event.stopPropagation(), { passive: true });

// Shown on the paused screen and after the whole run, never while watching.
// (The game's calls wait for its start: before it they would throw.)
function followRun() {
  requestFrame(followRun);
  const running = ready() && !replays.watching;
  // The cover says what the tap starts (it is written when the cover shows).
  if (replays.watching && cover.classList.contains('shown') && !cover.classList.contains('loading'))
    words.textContent = 'Tap, click or press a key to watch ' + replays.name;
  const paused = running && !!Module._torlune_paused();
  const whole = running && !!Module._torlune_replay_whole();
  save.classList.toggle('shown', paused || whole);
}
requestFrame(followRun);

// ---- watching a replay -------------------------------------------------------------
const say = (text) => {
  replays.lastAnswer = text;
  const note = element('note');
  if (!note) return;
  note.textContent = text;
  note.classList.add('shown');
  setTimeout(() => note.classList.remove('shown'), 9000);
};

// The game reads the file from its own files; the answer is "" when it plays.
function handIn(bytes, name) {
  if (!ready() || !Module._torlune_watch) return setTimeout(() => handIn(bytes, name), 100);
  try { Module.FS_unlink('/watch.torlune-replay'); } catch (e) { /* none yet */ }
  Module.FS_createDataFile('/', 'watch.torlune-replay', bytes, true, true, true);
  const answer = window.UTF8ToString(Module._torlune_watch());
  if (answer) return say(name + ' cannot be watched: ' + answer.replace(/^\/watch\.torlune-replay: /, ''));
  replays.watching = true;
  replays.name = name;
  replays.lastAnswer = '';
  document.body.classList.add('watching');
}

async function handInFile(file) {
  if (file.size > 64 * 1024 * 1024) return say(file.name + ' is far larger than any replay.');
  handIn(new Uint8Array(await file.arrayBuffer()), file.name);
}

// The cover's button, beside its prompt; its click is not the cover's.
const chooser = document.createElement('input');
chooser.type = 'file';
chooser.accept = '.torlune-replay,application/x-torlune-replay';
chooser.hidden = true;
const choose = document.createElement('button');
choose.id = 'choose-replay';
choose.type = 'button';
choose.textContent = 'Watch a replay…';
cover.appendChild(choose);
cover.appendChild(chooser);
choose.addEventListener('click', (event) => {
  event.stopPropagation();
  chooser.click();
});
chooser.addEventListener('click', (event) => event.stopPropagation());
chooser.addEventListener('change', () => {
  if (chooser.files.length) handInFile(chooser.files[0]);
  chooser.value = '';
});

// Dropped anywhere on the page.
window.addEventListener('dragover', (event) => {
  event.preventDefault();
  event.dataTransfer.dropEffect = 'copy';
});
window.addEventListener('drop', (event) => {
  event.preventDefault();
  const file = event.dataTransfer.files && event.dataTransfer.files[0];
  if (file) handInFile(file);
});

// ?watch=URL: only this site's own files, so a link cannot make the page fetch elsewhere.
const asked = new URLSearchParams(location.search).get('watch');
if (asked) {
  let url = null;
  try { url = new URL(asked, location.href); } catch (e) { /* said below */ }
  if (!url || url.origin !== location.origin) {
    say('The replay ' + asked + ' is not on this site; the page watches only its own site\'s replays.');
  } else {
    fetch(url.href).then((response) => {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      return response.arrayBuffer();
    }).then((buffer) => handIn(new Uint8Array(buffer), decodeURIComponent(url.pathname.split('/').pop())),
            (e) => say('The replay ' + asked + ' could not be loaded (' + e.message + ').'));
  }
}
