// Words while the page waits for the network. Under the loading bar, once a
// download has brought nothing for a while: which file, since when, and a
// button to try again at once. In play the game goes on with what it has;
// only when a scene needs a file still on its way does the waiting bar show,
// saying that it waits for the network, and the same words if it has
// brought nothing for a while. Either goes on by itself when the network returns.
import { quietSeconds, retryAll, underWay, watchDownloads } from './downloads.js';
import { element, Module, page } from './state.js';

const words = element('words'), waiting = element('waiting'), waitingWords = element('waiting-words');
const retries = [element('retry'), element('waiting-retry')];
let sceneWaits = false;

// The download that has been quiet longest, if any has been for quietSeconds.
function stuck() {
  let longest = null;
  for (const download of underWay)
    if (!longest || download.quietSince < longest.quietSince) longest = download;
  const quiet = longest ? (performance.now() - longest.quietSince) / 1000 : 0;
  return quiet >= quietSeconds ? [longest, Math.floor(quiet)] : [null, 0];
}

const loadingWords = 'Loading…';
const put = (item, text) => { if (item.textContent !== text) item.textContent = text; };

function show() {
  const [download, quiet] = stuck();
  const said = download ? `Waiting for the network: ${download.file} has brought nothing for ${quiet} s` +
    (download.problem ? ` (${download.problem})` : '') + '. It goes on by itself once the connection is back.' : '';
  const loading = page.state === 'loading';
  if (loading) put(words, said || loadingWords);
  const playingWait = sceneWaits && page.state !== 'failed';
  waiting.classList.toggle('shown', playingWait);
  put(waitingWords, said || 'Waiting for the network: the next scene\u2019s pictures and music are on their way.');
  retries[0].classList.toggle('shown', !!download && loading);
  retries[1].classList.toggle('shown', !!download && playingWait);
}
watchDownloads(show);

// The kit says when a scene waits for media that have not arrived yet.
Module.torluneWaiting = (on) => {
  sceneWaits = !!on;
  show();
};

for (const retry of retries)
  retry.addEventListener('click', (event) => {
    event.stopPropagation();
    retryAll();
    element('canvas').focus({ preventScroll: true });
  });
