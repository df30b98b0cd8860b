"""The three browser engines the page is tested in, behind one small driver:
Chromium (Debian's, headless, through chromium-driver), Firefox ESR (headless,
over WebDriver BiDi through tests/web/firefox.js and puppeteer-core) and
WebKitGTK, Safari's engine (its MiniBrowser through WebKitWebDriver, in a
private Xvfb). Each opens a page, runs a script in it (a function's body,
with return), presses and lets go of keys, clicks and takes a screenshot.

Firefox gets its sound through a private PulseAudio with a null sink (without
a sound server its audio context never runs); WebKit plays without one.
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))

# Ended by the test's time limit: the finally blocks still close the browsers.
signal.signal(signal.SIGTERM, lambda *_: sys.exit(124))
MINI_BROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
ENGINES = ("chromium", "firefox", "webkit")
WIDTH, HEIGHT = 1000, 800


class Engine:
    name = ""
    start_seconds = 0.0
    window_unfocused = False

    def open(self, url):
        raise NotImplementedError

    def run(self, script, in_frame=False):
        """Runs the script in the page, or in the page's first frame."""
        raise NotImplementedError

    def down(self, key):
        raise NotImplementedError

    def up(self, key):
        raise NotImplementedError

    def press(self, key, hold=0.1):
        self.down(key)
        time.sleep(hold)
        self.up(key)

    def click(self, x, y):
        raise NotImplementedError

    def shot(self, path):
        raise NotImplementedError

    def quit(self):
        raise NotImplementedError


# ---- Chromium and WebKit through Selenium ---------------------------------------------
SELENIUM_KEYS = {"Escape": "ESCAPE", "ArrowDown": "ARROW_DOWN", "ArrowUp": "ARROW_UP", "ArrowLeft": "ARROW_LEFT",
                 "ArrowRight": "ARROW_RIGHT", "Space": "SPACE", "PageDown": "PAGE_DOWN", "Enter": "ENTER",
                 "F11": "F11"}


class SeleniumEngine(Engine):
    def __init__(self, driver):
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.keys import Keys
        self.driver, self.ActionChains, self.Keys = driver, ActionChains, Keys

    def key(self, key):
        return getattr(self.Keys, SELENIUM_KEYS[key]) if key in SELENIUM_KEYS else key

    def open(self, url):
        self.driver.get(url)

    # WebKit's driver focuses a frame it switches to, as a click would not.
    switching_focuses = False

    def run(self, script, in_frame=False):
        if not in_frame:
            return self.driver.execute_script(script)
        outside = self.switching_focuses and self.driver.execute_script(
            "return document.activeElement.tagName !== 'IFRAME'")
        self.driver.switch_to.frame(0)
        try:
            return self.driver.execute_script(script)
        finally:
            self.driver.switch_to.default_content()
            if outside:
                self.driver.execute_script("window.focus()")

    def down(self, key):
        self.ActionChains(self.driver).key_down(self.key(key)).perform()

    def up(self, key):
        self.ActionChains(self.driver).key_up(self.key(key)).perform()

    def click(self, x, y):
        from selenium.webdriver.common.actions.action_builder import ActionBuilder
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(x, y)
        actions.pointer_action.click()
        actions.perform()

    def shot(self, path):
        self.driver.save_screenshot(path)

    def quit(self):
        self.driver.quit()


class Chromium(SeleniumEngine):
    name = "chromium"

    def __init__(self, work, *flags):
        import browser
        started = time.monotonic()
        super().__init__(browser.browser(work, *flags))
        self.start_seconds = time.monotonic() - started


class Xvfb:
    """A private X display; WebKit's session hangs without one."""

    def __init__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten",
                                         "tcp"], pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as numbers:
            self.display = ":" + numbers.readline().strip()

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


class WebKit(SeleniumEngine):
    name = "webkit"
    switching_focuses = True

    def __init__(self, work):
        from selenium import webdriver
        started = time.monotonic()
        self.xvfb = Xvfb()
        os.environ["DISPLAY"] = self.xvfb.display
        options = webdriver.WebKitGTKOptions()
        options.binary_location = MINI_BROWSER
        # Any argument replaces the driver's own, so --automation is given again.
        for argument in ("--automation", "--autoplay-policy=allow", f"--geometry={WIDTH}x{HEIGHT}"):
            options.add_argument(argument)
        try:
            driver = webdriver.WebKitGTK(executable_path="/usr/bin/WebKitWebDriver", options=options)
        except Exception:
            self.xvfb.stop()
            raise
        driver.set_script_timeout(60)
        super().__init__(driver)
        self.start_seconds = time.monotonic() - started

    def quit(self):
        try:
            super().quit()
        finally:
            self.xvfb.stop()


# ---- Firefox through puppeteer-core --------------------------------------------------------
class PulseAudio:
    """A private sound server whose only output is a null sink, for Firefox."""

    def __init__(self, work):
        self.folder = tempfile.mkdtemp(prefix="pulse-", dir=work)
        self.socket = os.path.join(self.folder, "native")
        environment = dict(os.environ, PULSE_RUNTIME_PATH=self.folder, PULSE_STATE_PATH=self.folder,
                           HOME=self.folder)
        self.process = subprocess.Popen(
            ["pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit", "-n", "--use-pid-file=no",
             "--log-target=stderr", "--log-level=error",
             "--load=module-null-sink sink_name=torlune",
             f"--load=module-native-protocol-unix socket={self.socket} auth-anonymous=1"],
            env=environment, stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.folder, "log"), "w"))
        end = time.monotonic() + 10
        while not os.path.exists(self.socket) and time.monotonic() < end and self.process.poll() is None:
            time.sleep(0.05)
        self.server = "unix:" + self.socket if os.path.exists(self.socket) else ""

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
        shutil.rmtree(self.folder, ignore_errors=True)


class Firefox(Engine):
    name = "firefox"
    # Headless, its window never holds the focus (document.hasFocus() is false
    # in every document): a click moves none from a page into its frame, and
    # Firefox refuses fullscreen to a tab without it.
    window_unfocused = True

    def __init__(self, work):
        self.pulse = PulseAudio(work)
        environment = dict(os.environ, MOZ_DISABLE_CONTENT_SANDBOX="1")
        if self.pulse.server:
            environment["PULSE_SERVER"] = self.pulse.server
        self.node = subprocess.Popen(["node", os.path.join(HERE, "firefox.js"), str(WIDTH), str(HEIGHT)],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, env=environment,
                                     cwd=HERE)
        ready = self.read()
        if not ready.get("ready"):
            self.pulse.stop()
            raise RuntimeError("Firefox did not start: " + str(ready.get("error")))
        self.version, self.start_seconds = ready["version"], ready["startMs"] / 1000

    def read(self):
        line = self.node.stdout.readline()
        return json.loads(line) if line else {"error": "the Firefox driver ended"}

    def send(self, **command):
        self.node.stdin.write(json.dumps(command) + "\n")
        self.node.stdin.flush()
        reply = self.read()
        if "error" in reply:
            raise RuntimeError(f"Firefox, {command.get('do')}: {reply['error']}")
        return reply.get("value")

    def open(self, url):
        self.send(do="goto", url=url)

    def run(self, script, in_frame=False):
        return self.send(do="run", script=script, frame=in_frame)

    def down(self, key):
        self.send(do="down", key=key)

    def up(self, key):
        self.send(do="up", key=key)

    def click(self, x, y):
        self.send(do="click", x=x, y=y)

    def shot(self, path):
        self.send(do="shot", path=path)

    def quit(self):
        try:
            self.node.stdin.write(json.dumps({"do": "quit"}) + "\n")
            self.node.stdin.flush()
            self.node.wait(timeout=20)
        except Exception:
            self.node.kill()
        finally:
            self.pulse.stop()


def start(name, work, *flags):
    if name == "chromium":
        return Chromium(work, *flags)
    if name == "firefox":
        return Firefox(work)
    if name == "webkit":
        return WebKit(work)
    raise ValueError(name)


def part_arguments(usage, engines, folders):
    """A part's engine (one of `engines`) and its `folders` from the command
    line, made absolute, the last (the work folder) made if missing; None
    after printing the usage when they are not so."""
    if len(sys.argv) != 2 + folders or sys.argv[1] not in engines:
        print(usage, file=sys.stderr)
        return None
    paths = [os.path.abspath(arg) for arg in sys.argv[2:]]
    os.makedirs(paths[-1], exist_ok=True)
    return sys.argv[1], paths


def run_part(title, name, work, checks):
    """Starts the engine, runs checks(engine) and ends the engine whatever
    happens; says how the part went and how long it took, and gives the
    part's exit status."""
    import browser
    started = time.monotonic()
    e = start(name, work)
    browser.say(f"{title}: {name} started in {e.start_seconds:.1f} s")
    try:
        checks(e)
    finally:
        e.quit()
    failed = len(browser.failures)
    browser.say(f"{title}: {failed} failed" if failed else f"{title}: every check passed")
    browser.say(f"{title} took {time.monotonic() - started:.0f} s")
    return 1 if failed else 0
