// The game offline: the service worker (sw.js) keeps every file of the
// release once the title shows, so the next start needs no network. The
// page keeps what it downloaded and checked itself (the packs, the script,
// the WebAssembly) in the release's cache, so the first visit fetches
// nothing twice. A new release found in the background is named in one short
// line; the game's next start is the new release's.
import { element, page } from './state.js';

const worker = navigator.serviceWorker;
const cacheName = () => 'torlune-' + page.release;
const usable = () => !!(worker && window.caches && page.release);
let refused = false; // the browser would not have the service worker (a site's frame may not)

// A file the page downloaded and found to be the listed one.
export function keepForOffline(file, bytes) {
  if (!usable() || refused) return;
  caches.open(cacheName()).then(async (cache) => {
    if (!(await cache.match(file))) await cache.put(file, new Response(bytes));
  }).catch((e) => console.warn('torlune: ' + file + ' is not kept for playing offline: ' + e));
}

function say(text) {
  const note = element('note');
  note.textContent = text;
  note.classList.add('shown');
  setTimeout(() => note.classList.remove('shown'), 7000);
}

// Once the title shows: the service worker is asked for, and any newer
// release it brings in the background is named once it is ready.
export function offerOffline() {
  if (!worker || !window.caches) return;
  // A new release, whole, takes the page over where an older one served it.
  if (worker.controller)
    worker.addEventListener('controllerchange', () => {
      page.newRelease = true;
      say('A new version of TORLUNE is ready: it starts the next time the game opens.');
    });
  worker.register('sw.js').then((registration) => {
    page.offline = 'registered';
    registration.update().catch(() => {}); // (a worker already there is not checked by asking for it again)
  }, (e) => {
    refused = true;
    console.warn('torlune: no service worker, so the game plays only online here (' + e + ')');
    if (page.release) caches.delete(cacheName()).catch(() => {});
  });
}
