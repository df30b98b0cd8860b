// Firefox for the page's tests: the machine's own Firefox ESR, headless,
// driven over WebDriver BiDi by puppeteer-core (Debian has no geckodriver).
// It takes one JSON command a line on its input and answers each with one
// JSON line, so the tests in Python drive it as they drive the other engines:
//   {"do": "goto", "url": U}          {"do": "run", "script": BODY, "frame": F}  (BODY as a function's,
//                                     with return; in the page's first frame when F is true)
//   {"do": "down"|"up", "key": K}     {"do": "click", "x": X, "y": Y}
//   {"do": "shot", "path": P}         {"do": "quit"}
// Usage: node firefox.js [WIDTH HEIGHT]
'use strict';

const readline = require('readline');
const puppeteer = require('puppeteer-core');

const keyName = (key) => (key === 'Space' ? ' ' : key);

async function main() {
  const [width, height] = [Number(process.argv[2] || 1000), Number(process.argv[3] || 800)];
  const started = Date.now();
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: '/usr/bin/firefox-esr',
    headless: true,
    defaultViewport: { width, height },
    // Sound starts without a gesture, as the tests cannot give one before the page asks.
    extraPrefsFirefox: { 'media.autoplay.default': 0, 'media.autoplay.blocking_policy': 0 },
  });
  const page = (await browser.pages())[0] || (await browser.newPage());
  await page.setViewport({ width, height });
  const answer = (value) => process.stdout.write(JSON.stringify(value) + '\n');
  answer({ ready: true, version: await browser.version(), startMs: Date.now() - started });

  const commands = readline.createInterface({ input: process.stdin });
  for await (const line of commands) {
    const command = JSON.parse(line);
    try {
      let value = null;
      if (command.do === 'goto') await page.goto(command.url, { waitUntil: 'load' });
      else if (command.do === 'run') {
        const where = command.frame ? page.mainFrame().childFrames()[0] : page;
        value = await where.evaluate(`(() => { ${command.script} })()`);
      }
      else if (command.do === 'down') await page.keyboard.down(keyName(command.key));
      else if (command.do === 'up') await page.keyboard.up(keyName(command.key));
      else if (command.do === 'click') await page.mouse.click(command.x, command.y);
      else if (command.do === 'shot') await page.screenshot({ path: command.path });
      else if (command.do === 'quit') break;
      answer({ value: value === undefined ? null : value });
    } catch (e) {
      answer({ error: String(e && e.message ? e.message : e) });
    }
  }
  // Closing over BiDi can wait for good on this Firefox: it is given a few seconds, then ended.
  const firefox = browser.process();
  await Promise.race([browser.close(), new Promise((done) => setTimeout(done, 5000))]);
  if (firefox && firefox.exitCode === null) firefox.kill('SIGKILL');
  answer({ closed: true });
  process.exit(0);
}

main().catch((e) => {
  process.stdout.write(JSON.stringify({ error: String(e && e.stack ? e.stack : e) }) + '\n');
  process.exit(1);
});
