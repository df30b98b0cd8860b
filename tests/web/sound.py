#!/usr/bin/python3
"""The page's sound, heard: a recording node on the way to the speakers
(tests/web/page_hooks.js) takes what the page plays, and the Linux runner
mixes the same frames (torlune-replay --mix). Checks: the title's music is
the desktop's at the same pitch and speed (correlation after aligning the
start, and every 25 ms after it where the start says); the
sound goes quiet while paused and while the page is hidden, and the music
comes back after; Z in the first stage plays the shot, found in the page's
sound less the desktop's music among the game's effect files; and, with --loop, the title's music goes over its loop
point without a gap. What the page makes (the pieces it hands its sound
worklet) must be the desktop's mix block for block, and the page makes no
ScriptProcessorNode; what reached the speakers
(a recording node in the page's audio graph) at least half so: a browser
repeats a buffer when the page's thread is late with the next (about one in
seven here, on a busy 2-core machine).

Usage: sound.py ENGINE SITE_FOLDER LINUX_GAME_FOLDER WORK_FOLDER [--loop]
"""
import base64
import os
from collections import Counter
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
from pad import script_from_log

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


def write_wav(path, sound, rate):
    """Stereo floats as a 16-bit WAV file, to listen to what a check heard."""
    with wave.open(path, "wb") as wav:
        wav.setnchannels(2)
        wav.setsampwidth(2)
        wav.setframerate(rate)
        wav.writeframes((numpy.clip(sound, -1, 32767 / 32768) * 32768).astype("<i2").tobytes())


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


def quiet_for(e, rate, seconds=1.0):
    """Records `seconds` of the page: whether what it made and what was heard
    were both quiet, the loudest heard, and the seconds made."""
    _, made, heard, _ = record(e, seconds)
    quiet = len(made) > rate * seconds / 2 and loudest(made) < QUIET and loudest(heard) < QUIET
    return quiet, loudest(heard), len(made) / rate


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
        made_by_page = e.run("return window.torluneSound.scriptProcessors")
        check(made_by_page == 0, f"{name}: the page's sound goes out through an AudioWorklet: it made"
              f" {made_by_page} ScriptProcessorNode (deprecated, on the page's own thread)")
        say(f"{name} sound figures: correlation {figure:.4f} with the desktop's mix; {in_place} blocks of 25 ms in"
            f" place as made, {found} of {blocks} as heard at {rate} Hz")

        # Quiet while paused, back where it stood after.
        e.press("Escape")
        time.sleep(0.4)
        quiet, heard, seconds = quiet_for(e, rate)
        check(quiet, f"{name}: quiet while paused (loudest {heard:.5f} over {seconds:.1f} s)")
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
        quiet, heard, _ = quiet_for(e, rate)
        e.run("""delete document.hidden; delete document.visibilityState;
                 document.dispatchEvent(new Event('visibilitychange'));""")
        check(quiet, f"{name}: quiet while the page is hidden (loudest {heard:.5f})")
        e.press("Escape")
        time.sleep(0.4)
        _, back, _, _ = record(e, 1.5)
        lag_back, figure_back = matched(back, reference)
        check(figure_back >= CORRELATION, f"{name}: the music comes back with the page (correlation {figure_back:.4f})")

        check_z_effect(e, linux_game, work, rate)
        found = errors(e)
        check(not found, f"{name}: no error in the page's copy of its console ({found[:3]})")
    finally:
        server.stop()
        os.remove(options.name)


KEY_Z = "KEY=44"


def to_first_stage(e):
    """Z through the title, the story's pages and the stage select, whose
    cursor stands on the parts count until Up moves it to the first stage."""
    e.press("z")
    start = frames(e)
    wait_for(lambda: frames(e) > start + 310, 15)
    for key in ["z"] * 8 + ["ArrowUp", "z"]:  # four pages of prologue, four of controls
        e.press(key)
        start = frames(e)
        wait_for(lambda: frames(e) > start + 12, 2)


def effects_in(sound, effects, most=40):
    """The game's effects (name -> mono samples) that make up `sound` (mono),
    found one at a time where one takes away the most (a matching pursuit):
    each as (name, place, size), and what is left. An effect plays whole, one
    or more at once (or is taken away whole): what is taken away is a whole
    number of it, so that where a sum clipped the rest does not spread."""
    rest = sound.copy()
    found = []
    size = 1 << int(numpy.ceil(numpy.log2(len(rest) + max(len(e) for e in effects.values()))))
    spectra = {name: numpy.conj(numpy.fft.rfft(effect, size)) for name, effect in effects.items()}
    for _ in range(most):
        spectrum = numpy.fft.rfft(rest, size)
        best = None
        for name, effect in effects.items():
            crossed = numpy.fft.irfft(spectrum * spectra[name], size)[:len(rest)]
            at = int(numpy.argmax(numpy.abs(crossed)))
            energy = float((effect ** 2).sum())
            if best is None or crossed[at] ** 2 / energy > best[0]:
                best = (crossed[at] ** 2 / energy, name, at, crossed[at] / energy)
        _, name, at, gain = best
        if round(gain) == 0:
            break
        piece = effects[name][:len(rest) - at]
        rest[at:at + len(piece)] -= round(gain) * piece
        found.append((name, at, gain))
    return found, rest


def game_effects(linux_game, rate):
    """The game's sound effects as the mixer plays them: each file's samples,
    the same on both sides."""
    effects = {}
    folder = os.path.join(linux_game, "media", "se")
    for file in sorted(os.listdir(folder)):
        with wave.open(os.path.join(folder, file)) as wav:
            assert (wav.getsampwidth(), wav.getframerate()) == (2, RATE), file
            samples = numpy.frombuffer(wav.readframes(wav.getnframes()), dtype="<i2")
            samples = samples.reshape(-1, wav.getnchannels())[:, 0].astype(numpy.float64) / 32768
        effects[file.rsplit(".", 1)[0]] = resampled(numpy.stack([samples, samples], axis=1), rate)[:, 0]
    return effects


def music_place(sound, reference, rate):
    """Where the sound's music is in the reference: the place most of its
    stretches of 50 ms agree on (the effects over it can differ)."""
    places = Counter()
    piece = rate // 20
    for at in range(0, len(sound) - piece, piece):
        lag, figure = matched(sound[at:at + piece], reference)
        if figure >= CORRELATION:
            places[lag - at] += 1
    return places.most_common(1)[0] if places else (0, 0)


def check_z_effect(e, linux_game, work, rate):
    """Z in the first stage shoots, and the page plays the shot over the
    stage's music and the enemies' shots. The desktop plays the page's own
    input of every frame (its input log) without that last Z: its music,
    found in the page's recording and taken away, leaves the effects of the
    page and of the desktop, each where its own mixer put it (the two start
    the stage's music a little apart against the game's frames). Those are
    the game's effect files, found one by one: the page's shot must be among
    them, at its own size, just after the Z."""
    name = e.name
    to_first_stage(e)
    time.sleep(1.2)  # into the stage's music
    e.run("window.torluneSound.take('made'); window.torluneSound.take('chunks')")
    time.sleep(0.6)
    e.press("z", 0.1)
    time.sleep(1.0)
    made = e.run("return window.torluneSound.take('made')")
    sound = (numpy.frombuffer(base64.b64decode(made["base64"]), dtype="<i2").reshape(-1, 2).astype(numpy.float64)
             / 32768)
    write_wav(os.path.join(work, f"{name}-z-page.wav"), sound, rate)
    lines, _ = script_from_log(e.run("return window.torluneInputLog"))
    pressed = [i for i, line in enumerate(lines) if KEY_Z in line.split()]
    first = pressed[-1]
    while first > 0 and KEY_Z in lines[first - 1].split():
        first -= 1
    z_frame = sum(int(line.split()[0]) for line in lines[:first])
    without = [" ".join(word for word in line.split() if word != KEY_Z) if i >= first else line
               for i, line in enumerate(lines)]
    seconds = sum(int(line.split()[0]) for line in lines) / 60 + 1
    # Only the stage's seconds around the Z: a whole visit's worth would make each search slow.
    skipped = max(0, z_frame - 6 * 60) * 44100 // 60
    music = resampled(desktop_mix(linux_game, work, seconds, without, name=f"{name}-without-z")[skipped:], rate)
    # The first buffer the page made after the game read the Z.
    after = 0
    for _, count, length in made["times"]:
        if count > z_frame:
            break
        after += length
    lag, agreeing = music_place(sound, music, rate)
    rest = (sound - music[lag:lag + len(sound)])[:, 0] if agreeing and lag + len(sound) <= len(music) else sound[:, 0]
    # (Room before the recording for the effects it caught the ends of.)
    effects = game_effects(linux_game, rate)
    room = max(len(effect) for effect in effects.values())
    found, left = effects_in(numpy.concatenate([numpy.zeros(room), rest]), effects)
    found, left = [(what, at - room, gain) for what, at, gain in found], left[room:]
    shots = [(at, gain) for what, at, gain in found if what == "shoot"]
    say(f"{name}: the effects in the page's sound less the desktop's music: " +
        ", ".join(f"{what} {at / rate * 1000:.0f} ms x{gain:.2f}" for what, at, gain in sorted(found, key=lambda f: f[1])))
    shot = shots[0] if len(shots) == 1 else (0, 0.0)
    delay = (shot[0] - after) / rate * 1000
    # Nothing is left over the shot, but where the page's sum or the desktop's clipped.
    span = slice(max(0, shot[0]), shot[0] + len(effects["shoot"]))
    clipped = numpy.abs(sound[:, 0]) >= 0.999
    if agreeing and lag + len(sound) <= len(music):
        clipped |= numpy.abs(music[lag:lag + len(sound), 0]) >= 0.999
    over_shot = loudest(left[span][~clipped[span]])
    check(len(shots) == 1 and abs(shot[1] - 1) <= 0.05 and -50 <= delay <= 200 and over_shot < 0.01,
          f"{name}: Z in the first stage plays its shot over the stage's music: the shot at its size x{shot[1]:.3f},"
          f" {delay:.0f} ms after the first sound made after the Z (game frame {z_frame}), nothing else over it"
          f" (loudest left {over_shot:.4f}); the music {agreeing} of {len(sound) // (rate // 20)} stretches of 50 ms"
          " the desktop's")


# Longer than the title's music, which goes back to its loop point after about 49 s.
LOOP_SECONDS = 52


def main():
    loop = sys.argv[-1] == "--loop"
    if loop:
        sys.argv.pop()
    given = engines.part_arguments(__doc__, engines.ENGINES, 3)
    if not given:
        return 2
    name, (site, linux_game, work) = given
    return engines.run_part(f"sound in {name}", name, work, lambda e: check_sound(e, site, linux_game, work, loop=loop))


if __name__ == "__main__":
    sys.exit(main())
