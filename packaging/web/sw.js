// The game's service worker. After one visit it serves every file of the
// game from the cache of its release, so the page's address and the home
// screen's icon start and play the whole game without a network. A new
// release (another sw.js) is fetched in the background, only the files that
// changed, each checked against its SHA-256, while the game plays on what
// it has loaded; the next start is the new release's, and removes the older
// releases' caches. Nothing else is stored, and nothing outside the game's
// folder is touched.
'use strict';

// ---- the release: tools/web/seal_release.py writes it
const release = '';
const files = {}; // path -> SHA-256
const unchecked = []; // (a host may put its own lines in these)
// ---- the release's end

const prefix = 'torlune-';
const cacheName = prefix + release;
const folder = new URL('./', self.location).href;

const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');

// A file of the release from the network, found to be the listed one (once
// more past any cache between, if the first was not), kept as it came.
async function fetched(path) {
  for (const cache of ['no-cache', 'reload']) {
    const response = await fetch(path, { cache });
    if (!response.ok) throw new Error(`${path}: ${response.status}`);
    const bytes = await response.arrayBuffer();
    if (unchecked.includes(path) || hex(await crypto.subtle.digest('SHA-256', bytes)) === files[path])
      return new Response(bytes, { headers: { 'Content-Type': response.headers.get('Content-Type') || '' } });
  }
  throw new Error(`${path} is not the file this release lists`);
}

// The page downloads these itself, checks them and keeps them (loading.js):
// the first visit fetches them only once.
function pageDownloads(listing) {
  const named = [listing.wasm, listing.script, ...listing.packs].filter(Boolean).map((entry) => entry.file);
  return new Set(named);
}

// Each file of the release: from an older release's cache where it did not
// change, else from the network; the page's own downloads are left to the
// page on the first visit.
async function install() {
  const cache = await caches.open(cacheName);
  const older = [];
  for (const name of await caches.keys()) {
    if (!name.startsWith(prefix) || name === cacheName) continue;
    const kept = await caches.open(name), list = await kept.match('release-files.json');
    if (list) older.push([kept, await list.json()]);
  }
  const list = await fetched('media.json');
  await cache.put('media.json', list.clone());
  const listing = await list.json();
  const leftToPage = self.registration.active ? new Set() : pageDownloads(listing);
  for (const path of Object.keys(files)) {
    if (await cache.match(path)) continue;
    const same = older.find(([, list]) => list[path] === files[path]);
    const kept = same && (await same[0].match(path));
    if (kept) await cache.put(path, kept);
    else if (!leftToPage.has(path)) await cache.put(path, await fetched(path));
  }
  await cache.put('release-files.json', new Response(JSON.stringify(files)));
}

// Whole, the release is the one the next start gets (a page playing keeps
// what it loaded; waiting for every page to close would leave a phone's home
// screen app on the old one for days).
self.addEventListener('install', (event) => event.waitUntil(install().then(() => self.skipWaiting())));
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

// As the game starts: the older releases' caches go.
async function removeOlder() {
  for (const name of await caches.keys())
    if (name.startsWith(prefix) && name !== cacheName) await caches.delete(name);
}

// The release's file a request asks for, or '' for any other.
function releasePath(request) {
  if (request.method !== 'GET' || !request.url.startsWith(folder)) return '';
  const path = new URL(request.url).pathname.slice(new URL(folder).pathname.length);
  if (request.mode === 'navigate' && (path === '' || path === 'index.html')) return 'index.html';
  return path in files ? path : '';
}

// From the cache; a file not kept yet comes from the network and is kept
// once it is found to be the listed one. Ranges (a download going on where
// it stopped) go to the network as they are.
async function answer(event, path) {
  const cache = await caches.open(cacheName);
  const kept = await cache.match(path);
  if (kept) return kept;
  const response = await fetch(event.request);
  if (response.ok && response.status === 200 && !event.request.headers.has('Range')) {
    const copy = response.clone();
    event.waitUntil((async () => {
      const bytes = await copy.arrayBuffer();
      if (unchecked.includes(path) || hex(await crypto.subtle.digest('SHA-256', bytes)) === files[path])
        await cache.put(path, new Response(bytes, { headers: { 'Content-Type': copy.headers.get('Content-Type') || '' } }));
    })().catch(() => {}));
  }
  return response;
}

self.addEventListener('fetch', (event) => {
  const path = releasePath(event.request);
  if (!path) return;
  if (path === 'index.html') event.waitUntil(removeOlder());
  event.respondWith(answer(event, path));
});
