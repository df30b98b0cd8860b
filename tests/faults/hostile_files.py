#!/usr/bin/env python3
"""Hostile files, one a row: each row puts its file in place of one of the
game's in a copy of the game folder (or hands it to the runner as its script),
runs the real game headless through torlune-replay, and checks that it ends
as the row says (the game going on: status 0), within its time, that the log
names the file with the reason, and that its peak memory stays under the bound.

usage: hostile_files.py RUNNER GAME_DIR WORK [--most-mb N] [--only NAME]
"""
import argparse
import os
import re
import signal
import struct
import subprocess
import sys
import time
import zlib

TITLE = "media/back/title.png"  # drawn on the first frame
SOUND = "media/se/get_air.wav"
MUSIC = "media/bgm/title.mp3"
FONT_SHEET = "fonts.jpg"
STAGE = "media/stage/stage1.csv"
SCRIPT = "script"  # the runner's --input, not a game file
MB = 1024 * 1024


# ---- the makers: each writes its file at `path` -----------------------------

def write(data):
    """Writes what `data` makes when the row runs (big rows stay unmade till then)."""
    def make(path):
        with open(path, "wb") as out:
            out.write(data() if callable(data) else data)
    return make


def sparse(size):
    def make(path):
        with open(path, "wb") as out:
            out.truncate(size)
    return make


def folder(path):
    os.mkdir(path)


def fifo(path):
    os.mkfifo(path)


def link_to(target):
    def make(path):
        os.symlink(target, path)
    return make


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(width, height, depth=8, colour=6, interlace=0, rows=None, compression=0, ihdr_extra=b""):
    """A PNG file; `rows` the filtered rows (filter byte first), else no data at all."""
    header = struct.pack(">IIBBBBB", width, height, depth, colour, compression, 0, interlace) + ihdr_extra
    data = chunk(b"IDAT", zlib.compress(rows, 9)) if rows is not None else b""
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + data + chunk(b"IEND", b"")


def png_rows_of(width, height, channels, filter_byte=0):
    return (bytes([filter_byte]) + bytes(width * channels)) * height


def jpeg_declaring(width, height, lead=b""):
    """A JPEG start: what comes before the frame, then a baseline frame header."""
    frame = struct.pack(">HBHHB", 17, 8, height, width, 3) + bytes([1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1])
    return b"\xff\xd8" + lead + b"\xff\xc0" + frame + b"\xff\xda" + bytes(300) + b"\xff\xd9"


def bmp_declaring(width, height):
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 32, 0, 0, 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(info), 0, 0, 14 + len(info)) + info


def gif_declaring(width, height):
    return b"GIF89a" + struct.pack("<HHBBB", width, height, 0, 0, 0) + b";"


def wav(rate, channels, bits, frames=None, data=None, format_tag=1, data_length=None):
    block = channels * bits // 8
    if data is None:
        data = bytes(frames * block)
    fmt = struct.pack("<HHIIHH", format_tag, channels, rate, rate * block, block, bits)
    length = len(data) if data_length is None else data_length
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", length) + data
    return b"RIFF" + struct.pack("<I", 4 + len(body) - 4) + body


def stage_text(text):
    return write(lambda: text.encode())


def wide_stage(columns):
    return stage_text("1," + ",".join(["0"] * (columns - 1)) + "\n")


# ---- the table --------------------------------------------------------------
# name, file replaced, maker, what the log says after "FILE: " (a pattern;
# None when the file is taken, "" when only its name is sure: the decoders'
# own words differ by version), runner status, and the runner's options where
# they are not the usual (120 frames; stage rows press Z on the stage select).

ROWS = [
    # special files, in place of every kind
    ("picture_folder", TITLE, folder, "is a folder, not a file", 0),
    ("picture_fifo", TITLE, fifo, "is a FIFO, not a file", 0),
    ("picture_dev_zero", TITLE, link_to("/dev/zero"), "is a device, not a file", 0),
    ("sound_folder", SOUND, folder, "is a folder, not a file", 0),
    ("sound_fifo", SOUND, fifo, "is a FIFO, not a file", 0),
    ("music_fifo", MUSIC, fifo, "is a FIFO, not a file", 0),
    ("music_dev_zero", MUSIC, link_to("/dev/zero"), "is a device, not a file", 0),
    ("font_sheet_fifo", FONT_SHEET, fifo, "is a FIFO, not a file", 0),
    ("font_sheet_folder", FONT_SHEET, folder, "is a folder, not a file", 0),
    ("stage_fifo", STAGE, fifo, "is a FIFO, not a file", 0),
    ("stage_dev_zero", STAGE, link_to("/dev/zero"), "is a device, not a file", 0),
    ("stage_folder", STAGE, folder, "is a folder, not a file", 0),
    # bombs by size
    ("picture_17_mb", TITLE, sparse(17 * MB), "is larger than 16 MB, the most a picture may be", 0),
    ("sound_17_mb", SOUND, write(lambda: wav(44100, 2, 16, frames=17 * MB // 4)), "is larger than 16 MB, the most a sound may be", 0),
    ("music_33_mb", MUSIC, sparse(33 * MB), "is larger than 32 MB, the most a music track may be", 0),
    ("stage_2_mb", STAGE, sparse(2 * MB), "is larger than 1 MB, the most a stage may be", 0),
    # bombs by declared size, refused from the header alone
    ("png_30000_square", TITLE, write(png(30000, 30000)), "it declares 30000 x 30000 pixels, more than", 0),
    ("png_65535_square", TITLE, write(png(65535, 65535)), "it declares 65535 x 65535 pixels", 0),
    ("png_2e9_by_2", TITLE, write(png(2000000000, 2)), "it declares 2000000000 x 2 pixels", 0),
    ("png_width_top_bit", TITLE, write(png(0x80000001, 4)), "it declares 2147483649 x 4 pixels", 0),
    ("png_8193_wide", TITLE, write(png(8193, 1)), "it declares 8193 x 1 pixels", 0),
    ("png_4097_square", TITLE, write(png(4097, 4097)), "it declares 4097 x 4097 pixels", 0),
    ("png_no_width", TITLE, write(png(0, 100)), "its header declares no size", 0),
    ("jpeg_30000_square", TITLE, write(jpeg_declaring(30000, 30000)), "it declares 30000 x 30000 pixels", 0),
    ("font_sheet_jpeg_65535", FONT_SHEET, write(jpeg_declaring(65535, 65535)), "it declares 65535 x 65535", 0),
    ("jpeg_segment_past_end", TITLE, write(b"\xff\xd8\xff\xe0\xff\xff" + bytes(40)), "its header declares no size", 0),
    ("jpeg_no_height", TITLE, write(jpeg_declaring(64, 0)), "its header declares no size", 0),
    ("bmp_100000_square", TITLE, write(bmp_declaring(100000, -100000)), "it declares 100000 x 100000", 0),
    ("gif_small", TITLE, write(gif_declaring(16, 16)), "not a picture the game reads", 0),
    # found by the media file fuzzer: a GIF whose picture data is larger than the screen its header declares
    ("gif_found_by_the_fuzzer", TITLE, write(b"GIF89a\x1a\n)\x00\x00\x0bIHDR\x00\x00\x00\x08\x00\x002\x00\x0e\x08\x06\x00\x00\x00\xfe\x05\xdf\xfb\x00\x00\x00,IDATx\x9cc\x04'\x08\x00\x00\x00\xdf\x90\x94\x92\x00\x00\x00IEND\xaeB`\x82"), "not a picture the game reads", 0),
    ("not_a_picture", TITLE, write(b"<svg>" + bytes(100)), "not a picture the game reads", 0),
    # odd PNG header fields and data
    ("png_at_the_limit", TITLE, write(lambda: png(4096, 4096, colour=2, rows=png_rows_of(4096, 4096, 3))), None, 0),
    ("png_no_image_data", TITLE, write(png(4096, 4096)), "", 0),
    ("png_data_ends_early", TITLE, write(lambda: png(8192, 2048, rows=png_rows_of(8192, 3, 4))), "its image data ends", 0),
    ("png_unknown_filter", TITLE, write(png(64, 64, rows=png_rows_of(64, 64, 4, filter_byte=9))), "image data is damaged", 0),
    ("png_16_bit", TITLE, write(png(64, 64, depth=16, rows=png_rows_of(64, 64, 8))), None, 0),
    ("png_interlaced", TITLE, write(png(64, 64, interlace=1, rows=png_rows_of(64, 64, 4))), "", 0),
    ("png_palette_without_one", TITLE, write(png(64, 64, colour=3, rows=png_rows_of(64, 64, 1))), "", 0),
    ("png_depth_3", TITLE, write(png(64, 64, depth=3, colour=0, rows=png_rows_of(64, 64, 1))), "", 0),
    ("png_colour_type_5", TITLE, write(png(64, 64, colour=5, rows=png_rows_of(64, 64, 4))), "", 0),
    ("png_compression_9", TITLE, write(png(64, 64, compression=9, rows=png_rows_of(64, 64, 4))), "", 0),
    ("png_long_header", TITLE, write(png(64, 64, rows=png_rows_of(64, 64, 4), ihdr_extra=bytes(7))), "Invalid IHDR length", 0),
    # odd WAV header fields
    ("wav_1_hz", SOUND, write(wav(1, 1, 16, frames=45000)), "1 frames a second, outside the 8000 to 96000", 0),
    ("wav_0_hz", SOUND, write(wav(0, 1, 16, frames=100)), "", 0),
    ("wav_int_max_hz", SOUND, write(wav(2147483647, 1, 8, frames=100)), "", 0),
    ("wav_7999_hz", SOUND, write(wav(7999, 1, 16, frames=100)), "7999 frames a second, outside", 0),
    ("wav_192000_hz", SOUND, write(wav(192000, 2, 16, frames=100)), "192000 frames a second, outside", 0),
    ("wav_9_channels", SOUND, write(wav(44100, 9, 16, frames=100)), "", 0),
    ("wav_0_channels", SOUND, write(wav(44100, 0, 16, data=bytes(200))), "", 0),
    ("wav_12_bit", SOUND, write(wav(44100, 1, 12, data=bytes(200))), "", 0),
    ("wav_empty_data", SOUND, write(wav(44100, 2, 16, frames=0)), "", 0),
    ("wav_data_claims_4_gb", SOUND, write(wav(44100, 2, 16, frames=10, data_length=0xFFFFFFFF)), None, 0),
    ("wav_unknown_format_tag", SOUND, write(wav(44100, 2, 16, frames=10, format_tag=0x1234)), "", 0),
    ("wav_six_hours_at_8000", SOUND, write(lambda: wav(8000, 1, 8, frames=15 * MB)), "longer than the five minutes", 0),
    # stages
    ("stage_4097_columns", STAGE, wide_stage(4097), "line 1 holds more than 4096 values", 0),
    ("stage_33554432_columns_declared", STAGE, stage_text("1" + "," * 33554431 + "\n"), "", 0),
    ("stage_4097_lines", STAGE, stage_text("1\n" * 4097), "has more than 4096 lines", 0),
    ("stage_huge_numbers", STAGE, stage_text("99999999999999999999,-99999999999999999999,2147483648\n1,-1,12\n"),
     None, 0),
    ("stage_no_parts", STAGE, stage_text("0,0,0\n0,0,0\n"), "holds no parts, so the stage is cleared at once", 0),
    ("stage_only_commas", STAGE, stage_text(",,,,\n,12,\n"), None, 0),
    # the runner's own script and output
    ("script_folder", SCRIPT, folder, "it is a folder, not a file", 2),
    ("script_fifo", SCRIPT, fifo, "it is a FIFO, not a file", 2),
    ("script_dev_zero", SCRIPT, link_to("/dev/zero"), "it is a device, not a file", 2),
    ("script_5_mb", SCRIPT, stage_text("1\n" * (5 * MB // 2)), "it is larger than 4 MB", 2),
    ("script_4_mb_of_steps", SCRIPT, stage_text("1\n" * (2 * MB - 1)), None, 0, ["--frames", "10"]),
]


def make_game_copy(game_dir, copy):
    """A folder of links to the game's files, cheap to make a row."""
    for root, dirs, files in os.walk(game_dir):
        rel = os.path.relpath(root, game_dir)
        os.makedirs(os.path.join(copy, rel), exist_ok=True)
        for name in files:
            os.symlink(os.path.join(os.path.abspath(root), name), os.path.join(copy, rel, name))


def run(command, timeout, row_dir):
    """Status (None when it had to be stopped), stderr, peak resident memory in KB, seconds."""
    started = time.monotonic()
    peak_file = os.path.join(row_dir, "peak.txt")
    log_path = os.path.join(row_dir, "stderr.txt")
    with open(os.devnull, "rb") as nothing, open(log_path, "wb") as log:
        child = subprocess.Popen(["/usr/bin/time", "-q", "-f", "%M", "-o", peak_file] + command, stdin=nothing,
                                 stdout=subprocess.DEVNULL, stderr=log, start_new_session=True)
        try:
            status = child.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            os.killpg(child.pid, signal.SIGKILL)
            child.wait()
            status = None
    with open(log_path, "rb") as log:
        err = log.read().decode(errors="replace")
    peak = 0
    if status is not None:
        with open(peak_file) as peak_text:
            peak = int(peak_text.read().split()[-1])
    return status, err, peak, time.monotonic() - started


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("runner")
    parser.add_argument("game_dir")
    parser.add_argument("work")
    parser.add_argument("--most-mb", type=int, default=320)
    parser.add_argument("--timeout", type=int, default=60)
    parser.add_argument("--only")
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    failures = 0
    worst = (0, "")
    for name, target, make, reason, status, *options in ROWS:
        if args.only and not re.search(args.only, name):
            continue
        row_dir = os.path.join(args.work, name)
        subprocess.run(["rm", "-rf", row_dir], check=True)
        game = os.path.join(row_dir, "game")
        make_game_copy(args.game_dir, game)
        command = [args.runner, "--dir", game]
        if target == SCRIPT:
            path = os.path.join(row_dir, "script.txt")
            command += ["--input", path] + (options[0] if options else [])
            shown = path
        else:
            path = os.path.join(game, target)
            os.unlink(path)
            shown = target
            if target == STAGE:
                script = os.path.join(row_dir, "press.txt")
                with open(script, "w") as out:
                    out.write("10\n5 Z\n120\n")
                command += ["--stage", "1", "--input", script]
            else:
                command += ["--frames", "120"]
        make(path)
        got, err, peak, seconds = run(command, args.timeout, row_dir)
        problems = []
        if got is None:
            problems.append(f"still running after {args.timeout} s")
        elif got != status:
            problems.append(f"status {got}, expected {status}")
        named = shown + ": "
        if reason is None:
            if named in err and target != SCRIPT:
                problems.append("the log names a file that should be taken")
        elif not re.search(re.escape(named) + ".*" + reason, err):
            problems.append(f"the log does not say {named!r}{reason!r}")
        if "runtime error" in err or "Sanitizer" in err:
            problems.append("a sanitizer report")
        if peak > args.most_mb * 1024:
            problems.append(f"peak memory {peak // 1024} MB over {args.most_mb} MB")
        worst = max(worst, (peak, name))
        said = next((line for line in err.splitlines() if named in line), "")
        verdict = "FAIL " + "; ".join(problems) if problems else "ok"
        print(f"{name:34} {verdict:6} {peak // 1024:4d} MB {seconds:5.2f} s  {said[:110]}")
        if problems:
            failures += 1
            print("\n".join("    " + line for line in err.splitlines()[-8:]))
        subprocess.run(["rm", "-rf", row_dir], check=True)
    print(f"hostile files: {failures} failed; the largest peak {worst[0] // 1024} MB ({worst[1]}), "
          f"bound {args.most_mb} MB")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
