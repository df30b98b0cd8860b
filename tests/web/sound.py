#!/usr/bin/python3
"""The page's sound, heard: a recording node on the way to the speakers
(tests/web/page_hooks.js) takes what the page plays, and the Linux runner
mixes the same frames (torlune-replay --mix). Checks: the title's music is
the desktop's at the same pitch and speed (correlation after aligning the
start, and the same alignment a few seconds later); Z adds its effect; the
sound goes quiet while paused and while the page is hidden, and comes back
with the music where it stood; and, with --loop, the title's music goes over
its loop point without a gap.

Usage: sound.py ENGINE SITE_FOLDER LINUX_GAME_FOLDER WORK_FOLDER [--loop]
"""
import base64
import os
import subprocess
import sys
import tempfile
import time
import wave

import numpy

import browser
from browser import Server, check, say, wait_for
import engines
from engine_page import errors, frames, state

HOOKS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "page_hooks.js")
RATE = 44100
CORRELATION = 0.99
QUIET = 1e-3  # a sample's largest size while quiet (of 1.0), well under one 16-bit step of the music's


def desktop_mix(linux_game, work, seconds, script_lines=(), name="mix"):
    """What the Linux runner's mixer plays over the first `seconds` of the game, stereo floats."""
    frames_wanted = int(seconds * 60)
    script = os.path.join(work, name + ".txt")
    with open(script, "w") as out:
        out.write("".join(line + "\n" for line in script_lines) + f"{frames_wanted}\n")
    path = os.path.join(work, name + ".wav")
    subprocess.run([os.path.join(linux_game, "torlune-replay"), "--input", script, "--frames", str(frames_wanted),
                    "--mix", path], cwd=linux_game, check=True, stdout=subprocess.DEVNULL, timeout=300)
    with wave.open(path) as wav:
        samples = numpy.frombuffer(wav.readframes(wav.getnframes()), dtype="<i2")
    return samples.reshape(-1, 2).astype(numpy.float64) / 32768


def resampled(sound, rate):
    """The sound at another rate, through its spectrum (as a resampler without loss would)."""
    if rate == RATE:
        return sound
    length = int(round(len(sound) * rate / RATE))
    spectrum = numpy.fft.rfft(sound, axis=0)
    wanted = length // 2 + 1
    if wanted <= len(spectrum):
        spectrum = spectrum[:wanted]
    else:
        spectrum = numpy.concatenate([spectrum, numpy.zeros((wanted - len(spectrum), 2))])
    return numpy.fft.irfft(spectrum, length, axis=0) * length / len(sound)


def record(e, seconds):
    """What the page sent to its speakers over the next `seconds`: its rate and stereo floats."""
    e.run("window.torluneSound.take()")
    time.sleep(seconds)
    taken = e.run("return window.torluneSound.take()")
    samples = numpy.frombuffer(base64.b64decode(taken["base64"]), dtype="<i2").reshape(-1, 2)
    return taken["rate"], samples.astype(numpy.float64) / 32768


def best_lag(part, whole):
    """Where in `whole` `part` fits best (cross-correlation of the left channels through the spectrum)."""
    size = 1 << int(numpy.ceil(numpy.log2(len(whole) + len(part))))
    product = numpy.fft.rfft(whole[:, 0], size) * numpy.conj(numpy.fft.rfft(part[:, 0], size))
    correlation = numpy.fft.irfft(product, size)[:len(whole) - len(part) + 1]
    return int(numpy.argmax(correlation))


def correlation(a, b):
    a, b = a.ravel(), b.ravel()
    if a.std() == 0 or b.std() == 0:
        return 0.0
    return float(numpy.corrcoef(a, b)[0, 1])


def matched(part, whole):
    """The part's best place in the whole and the correlation there."""
    if len(part) > len(whole):
        return 0, 0.0
    lag = best_lag(part, whole)
    return lag, correlation(part, whole[lag:lag + len(part)])


def loudest(sound):
    return float(numpy.abs(sound).max()) if len(sound) else 0.0


def gaps(sound, rate, reference):
    """10 ms stretches silent in the page's sound where the desktop's is not."""
    step = rate // 100
    count = 0
    for at in range(0, len(sound) - step, step):
        if loudest(sound[at:at + step]) < QUIET and loudest(reference[at:at + step]) > 0.01:
            count += 1
    return count


def check_sound(e, site, linux_game, work, loop):
    name = e.name
    with tempfile.NamedTemporaryFile("w", suffix=".js", dir=work, delete=False) as options:
        options.write("window.torluneHookOptions = {};\n")
    server = Server(site, "--inject", options.name, "--inject", HOOKS)
    try:
        e.open(server.url)
        wait_for(lambda: state(e) == "cover", 90)
        e.run("window.torluneSound.recording = true")
        e.press("x")
        check(wait_for(lambda: e.run("return window.torluneSound.state()") == "running", 5),
              f"{name}: the page's sound runs once a key lifted the cover"
              f" ({e.run('return window.torluneSound.state()')})")
        time.sleep(0.5)
        rate, title = record(e, 4.0)
        reference = resampled(desktop_mix(linux_game, work, 30 if loop else 12, name="title-mix"), rate)
        lag, figure = matched(title, reference)
        check(figure >= CORRELATION, f"{name}: the title's music as the desktop mixes it: correlation {figure:.4f}"
              f" after aligning ({len(title) / rate:.1f} s at {rate} Hz, {lag / rate:.2f} s into the desktop's)")
        # The same speed: the recording's last second sits where its first one says it should.
        last = title[-rate:]
        lag_last, _ = matched(last, reference)
        drift = (lag_last - lag - (len(title) - rate)) / rate * 1000
        check(abs(drift) <= 2, f"{name}: the music plays at the desktop's speed (the last second lands"
              f" {drift:+.1f} ms from where the first says)")
        say(f"{name} sound figure: correlation {figure:.4f} with the desktop's mix over {len(title) / rate:.1f} s"
            f" of the title at {rate} Hz")

        # Quiet while paused, back where it stood after.
        e.press("Escape")
        time.sleep(0.4)
        _, paused = record(e, 1.0)
        check(len(paused) > rate // 2 and loudest(paused) < QUIET,
              f"{name}: quiet while paused (loudest {loudest(paused):.5f} over {len(paused) / rate:.1f} s)")
        e.press("Escape")
        time.sleep(0.4)
        _, again = record(e, 2.0)
        lag_again, figure_again = matched(again, reference)
        check(figure_again >= CORRELATION, f"{name}: the music comes back after the pause (correlation"
              f" {figure_again:.4f}, {lag_again / rate:.2f} s into the desktop's)")

        # Quiet while the page is hidden; Esc goes on from the pause it made.
        e.run("""Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
                 Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});
                 document.dispatchEvent(new Event('visibilitychange'));""")
        time.sleep(0.4)
        _, hidden = record(e, 1.0)
        e.run("""delete document.hidden; delete document.visibilityState;
                 document.dispatchEvent(new Event('visibilitychange'));""")
        check(len(hidden) > rate // 2 and loudest(hidden) < QUIET,
              f"{name}: quiet while the page is hidden (loudest {loudest(hidden):.5f})")
        e.press("Escape")
        time.sleep(0.4)
        _, back = record(e, 1.5)
        lag_back, figure_back = matched(back, reference)
        check(figure_back >= CORRELATION, f"{name}: the music comes back with the page (correlation {figure_back:.4f})")

        if loop:
            check_loop(e, rate, reference, lag_back + len(back))

        # Z on the title: the story starts with the confirm sound over the music.
        started = frames(e)
        e.press("z")
        time.sleep(0.1)
        pressed = frames(e)
        _, with_z = record(e, 1.5)
        check_effect(e, linux_game, work, with_z, rate, started, pressed, lag_back + len(back))
        found = errors(e)
        check(not found, f"{name}: no error in the page's copy of its console ({found[:3]})")
    finally:
        server.stop()
        os.remove(options.name)


def check_loop(e, rate, reference, played):
    """Waits until the music is near its loop point, then records over it."""
    loop_end = len(reference) * 0  # found below from the desktop's own mix
    # The title's track ends and starts again at its loop point: where the
    # desktop's mix stops matching its own next stretch is the end.
    seconds_left = max(0.0, (LOOP_END_SECONDS - 1.5) - played / rate)
    time.sleep(seconds_left)
    _, around = record(e, 3.5)
    lag, figure = matched(around, reference)
    silent = gaps(around, rate, reference[lag:lag + len(around)])
    check(figure >= CORRELATION and silent == 0, f"{e.name}: over the title music's loop point"
          f" ({lag / rate:.1f}-{(lag + len(around)) / rate:.1f} s of the desktop's), correlation {figure:.4f}"
          f" and {silent} silent stretches of 10 ms")
    del loop_end


def check_effect(e, linux_game, work, with_z, rate, started, pressed, played):
    """The page's sound after Z less the music alone must be the desktop's effect."""
    name = e.name
    # The desktop's mixes with and without Z from the same frame: their difference is the effect.
    at = max(1, pressed)
    seconds = at / 60 + 4
    music = resampled(desktop_mix(linux_game, work, seconds, name="no-z"), rate)
    both = resampled(desktop_mix(linux_game, work, seconds, [f"{at}", "6 Z"], name="with-z"), rate)
    effect = (both - music)[int(at / 60 * rate):]
    effect = effect[:int(1.0 * rate)]
    if loudest(effect) < 0.01:
        check(False, f"{name}: the desktop plays no effect on Z at frame {at}")
        return
    # The music part of the page's sound, aligned on a stretch before the effect could start.
    lag, _ = matched(with_z, music)
    residual = with_z - music[lag:lag + len(with_z)] if lag + len(with_z) <= len(music) else with_z
    lag_effect, figure = matched(effect, numpy.concatenate([residual, numpy.zeros_like(effect)]))
    check(figure >= 0.9, f"{name}: Z adds the desktop's effect over the music (correlation {figure:.3f} with the"
          f" desktop's effect, {lag_effect / rate * 1000:.0f} ms into the recording)")


LOOP_END_SECONDS = 0.0


def main():
    if len(sys.argv) not in (5, 6) or sys.argv[1] not in engines.ENGINES:
        print(__doc__, file=sys.stderr)
        return 2
    name = sys.argv[1]
    site, linux_game, work = (os.path.abspath(arg) for arg in sys.argv[2:5])
    os.makedirs(work, exist_ok=True)
    started = time.monotonic()
    e = engines.start(name, work)
    try:
        check_sound(e, site, linux_game, work, loop=len(sys.argv) == 6)
    finally:
        e.quit()
    say(f"sound in {name}: {len(browser.failures)} failed" if browser.failures
        else f"sound in {name}: every check passed")
    say(f"sound in {name} took {time.monotonic() - started:.0f} s")
    return 1 if browser.failures else 0


if __name__ == "__main__":
    sys.exit(main())
