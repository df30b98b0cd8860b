#!/usr/bin/python3
"""The page's sound, heard: a recording node on the way to the speakers
(tests/web/page_hooks.js) takes what the page plays, and the Linux runner
mixes the same frames (torlune-replay --mix). Checks: the title's music is
the desktop's at the same pitch and speed (correlation after aligning the
start, and every 25 ms after it where the start says); the
sound goes quiet while paused and while the page is hidden, and the music
comes back after; and, with --loop, the title's music goes over its loop
point without a gap. What the page makes (its nodes' buffers as they are
made) must be the desktop's mix block for block; what reached the speakers
(a recording node in the page's audio graph) at least half so: a browser
repeats a buffer when the page's thread is late with the next (about one in
seven here, on a busy 2-core machine).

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
    """What the page made for its speakers over the next `seconds` (0: since
    the last take), buffer by buffer, and what reached the speakers: its rate
    and the two as stereo floats, and the page's milliseconds the first covered."""
    if seconds:
        e.run("window.torluneSound.take('made'); window.torluneSound.take('chunks')")
        time.sleep(seconds)
    made = e.run("return window.torluneSound.take('made')")
    heard = e.run("return window.torluneSound.take('chunks')")
    as_floats = lambda taken: (numpy.frombuffer(base64.b64decode(taken["base64"]), dtype="<i2")
                               .reshape(-1, 2).astype(numpy.float64) / 32768)
    span = made["times"][-1][0] - made["times"][0][0] if len(made["times"]) > 1 else 0
    return made["rate"], as_floats(made), as_floats(heard), span


def blocks_in_place(sound, reference, lag, block):
    """How many of the sound's blocks are the reference's, each exactly where
    the first block's place says (correlation at least 0.99, or both quiet)."""
    good = 0
    for at in range(0, len(sound) - block + 1, block):
        part, there = sound[at:at + block], reference[lag + at:lag + at + block]
        if len(there) == block and (correlation(part, there) >= CORRELATION or
                                    (loudest(part) < QUIET and loudest(there) < QUIET)):
            good += 1
    return good, len(sound) // block


def blocks_found(sound, reference, block, around, reach):
    """How many of the sound's blocks are found whole in the reference within
    `reach` frames of where they would be from `around` (a browser that
    repeats a buffer when the page is late puts some out of place)."""
    good = 0
    for at in range(0, len(sound) - block + 1, block):
        part = sound[at:at + block]
        start = max(0, around + at - reach)
        _, figure = matched(part, reference[start:around + at + reach + block])
        good += figure >= CORRELATION
    return good, len(sound) // block


def best_lag(part, whole):
    """Where in `whole` `part` fits best: the cross-correlation of the left
    channels (through the spectrum) over the size of each stretch of `whole`,
    so that a louder stretch does not win for being louder."""
    size = 1 << int(numpy.ceil(numpy.log2(len(whole) + len(part))))
    product = numpy.fft.rfft(whole[:, 0], size) * numpy.conj(numpy.fft.rfft(part[:, 0], size))
    places = len(whole) - len(part) + 1
    crossed = numpy.fft.irfft(product, size)[:places]
    energy = numpy.concatenate([[0.0], numpy.cumsum(whole[:, 0] ** 2)])
    sizes = numpy.sqrt(numpy.maximum(energy[len(part):len(part) + places] - energy[:places], 1e-12))
    return int(numpy.argmax(crossed / sizes))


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
        if not check(wait_for(lambda: e.run("return window.torluneSound.state()") == "running", 5),
                     f"{name}: the page's sound runs once a key lifted the cover"
                     f" ({e.run('return window.torluneSound.state()')})"):
            return
        time.sleep(0.5)
        rate, made, heard, span = record(e, LOOP_SECONDS if loop else 4.0)
        reference = resampled(desktop_mix(linux_game, work, LOOP_SECONDS + 8, name="title-mix"), rate)
        block = rate // 40
        lag, figure = matched(made[:4 * rate], reference)
        check(figure >= CORRELATION, f"{name}: the page makes the title's music as the desktop mixes it: correlation"
              f" {figure:.4f} over {min(4.0, len(made) / rate):.1f} s at {rate} Hz after aligning the start"
              f" ({lag / rate:.2f} s into the desktop's)")
        in_place, blocks = blocks_in_place(made, reference, lag, block)
        check(in_place == blocks, f"{name}: at the desktop's pitch and speed, without a gap: {in_place} of {blocks}"
              f" blocks of 25 ms over {len(made) / rate:.1f} s are the desktop's, each where the start says"
              + (" (over the music's loop point)" if loop else ""))
        pace = len(made) / rate / (span / 1000) if span else 0
        check(abs(pace - 1) <= 0.03, f"{name}: the browser takes the sound at its real pace ({pace:.3f} s of sound a"
              " second of the page's clock)")
        # At the speakers: the browser repeats a buffer when the page's thread was late to make the next.
        found, blocks = blocks_found(heard[:8 * rate], reference, block, lag, rate // 2)
        check(found >= blocks // 2, f"{name}: the speakers get it: {found} of {blocks} blocks of 25 ms are the"
              " desktop's (the rest repeated by the browser while the page's thread was late)")
        say(f"{name} sound figures: correlation {figure:.4f} with the desktop's mix; {in_place} blocks of 25 ms in"
            f" place as made, {found} of {blocks} as heard at {rate} Hz")

        # Quiet while paused, back where it stood after.
        e.press("Escape")
        time.sleep(0.4)
        _, paused, paused_heard, _ = record(e, 1.0)
        check(len(paused) > rate // 2 and loudest(paused) < QUIET and loudest(paused_heard) < QUIET,
              f"{name}: quiet while paused (loudest {loudest(paused_heard):.5f} over {len(paused) / rate:.1f} s)")
        e.press("Escape")
        time.sleep(0.4)
        _, again, _, _ = record(e, 2.0)
        lag_again, figure_again = matched(again, reference)
        check(figure_again >= CORRELATION, f"{name}: the music comes back after the pause (correlation"
              f" {figure_again:.4f}, {lag_again / rate:.2f} s into the desktop's)")

        # Quiet while the page is hidden; Esc goes on from the pause it made.
        e.run("""Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
                 Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});
                 document.dispatchEvent(new Event('visibilitychange'));""")
        time.sleep(0.4)
        _, hidden, hidden_heard, _ = record(e, 1.0)
        e.run("""delete document.hidden; delete document.visibilityState;
                 document.dispatchEvent(new Event('visibilitychange'));""")
        check(len(hidden) > rate // 2 and loudest(hidden) < QUIET and loudest(hidden_heard) < QUIET,
              f"{name}: quiet while the page is hidden (loudest {loudest(hidden_heard):.5f})")
        e.press("Escape")
        time.sleep(0.4)
        _, back, _, _ = record(e, 1.5)
        lag_back, figure_back = matched(back, reference)
        check(figure_back >= CORRELATION, f"{name}: the music comes back with the page (correlation {figure_back:.4f})")

        found = errors(e)
        check(not found, f"{name}: no error in the page's copy of its console ({found[:3]})")
    finally:
        server.stop()
        os.remove(options.name)


# Longer than the title's music, which goes back to its loop point after about 49 s.
LOOP_SECONDS = 52


def main():
    if len(sys.argv) not in (5, 6) or sys.argv[1] not in engines.ENGINES:
        print(__doc__, file=sys.stderr)
        return 2
    name = sys.argv[1]
    site, linux_game, work = (os.path.abspath(arg) for arg in sys.argv[2:5])
    os.makedirs(work, exist_ok=True)
    return engines.run_part(f"sound in {name}", name, work,
                            lambda e: check_sound(e, site, linux_game, work, loop=len(sys.argv) == 6))


if __name__ == "__main__":
    sys.exit(main())
