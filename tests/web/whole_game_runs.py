#!/usr/bin/python3
"""The recorded whole game played RUNS times in the page (headless Chromium),
each run's figures and their medians: the first frame after opening the page,
the game's CPU per frame (median, 99th percentile, heaviest), the longest
interval between frames and how many were over 33 ms. Every run must end in
the recorded state.

Usage: whole_game_runs.py RUNS SITE_FOLDER WORK_FOLDER PAGE_RUNNER_FOLDER SCRIPT EXPECT "RUNNER ARGUMENTS"
"""
import os
import statistics
import sys

import browser


def load_average():
    with open("/proc/loadavg") as file:
        return " ".join(file.read().split()[:3])


def main():
    if len(sys.argv) != 8:
        print(__doc__, file=sys.stderr)
        return 2
    runs = int(sys.argv[1])
    site, work, page_runner, script, expect = (os.path.abspath(arg) for arg in sys.argv[2:7])
    os.makedirs(work, exist_ok=True)
    results = []
    for run in range(runs):
        load = load_average()
        figures = browser.check_whole_game(site, work, page_runner, script, expect, sys.argv[7])
        if not figures:
            break
        results.append(figures)
        browser.say(f"page run {run + 1} of {runs} (load average before {load}): first frame"
                    f" {figures['first_frame_ms']} ms; CPU per game frame median {figures['median_ms']:.1f} ms,"
                    f" 99th percentile {figures['p99_ms']:.1f} ms, heaviest {figures['heaviest_ms']:.1f} ms"
                    f" (with the pictures made ready after each: {figures['whole_median_ms']:.1f},"
                    f" {figures['whole_p99_ms']:.1f}, {figures['whole_heaviest_ms']:.1f} ms);"
                    f" longest interval {figures['longest_ms']:.1f} ms, {figures['over_33']} of"
                    f" {figures['intervals']} over 33 ms")
    if results:
        def median(key):
            return statistics.median(r[key] for r in results)
        browser.say(f"page, median of {len(results)} runs: first frame {median('first_frame_ms'):.0f} ms;"
                    f" CPU per game frame median {median('median_ms'):.1f} ms, 99th percentile"
                    f" {median('p99_ms'):.1f} ms, heaviest {median('heaviest_ms'):.1f} ms (worst"
                    f" {max(r['heaviest_ms'] for r in results):.1f}); with the pictures made ready after each"
                    f" {median('whole_median_ms'):.1f}, {median('whole_p99_ms'):.1f} and"
                    f" {median('whole_heaviest_ms'):.1f} ms (worst {max(r['whole_heaviest_ms'] for r in results):.1f});"
                    f" longest interval {median('longest_ms'):.1f} ms"
                    f" (worst {max(r['longest_ms'] for r in results):.1f}), over 33 ms {median('over_33'):.0f}"
                    f" (worst {max(r['over_33'] for r in results)}); load average after {load_average()}")
    failed = browser.failures or len(results) < runs
    browser.say(f"{len(browser.failures)} failed" if failed else "every whole-game run passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
