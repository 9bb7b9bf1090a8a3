#!/usr/bin/env python3
"""The frame probe records the presents of a program and writes them out whichever way the
program ends: present_floor leaves it SIGTERM (the probe writes, then lets the signal end
the program), kivirivi takes SIGTERM itself and ends through exit().

Usage: probe_test.py PROBE PRESENT_FLOOR KIVIRIVI DATA_DIR (needs DISPLAY)
"""

import os
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

RUN_S = 1.5


def run_probed(command, cwd, log):
    env = dict(os.environ, LD_PRELOAD=PROBE, KR_FRAME_LOG=str(log), SDL_AUDIODRIVER="disk",
               SDL_DISKAUDIOFILE="/dev/null")
    launched = time.monotonic()
    process = subprocess.Popen(command, cwd=cwd, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE)
    time.sleep(RUN_S)
    if process.poll() is not None:
        fail(f"{command[0]} ended by itself: {process.stderr.read().decode(errors='replace')}")
    process.send_signal(signal.SIGTERM)
    process.wait(10)
    return launched, time.monotonic(), process.returncode


def stamps(log):
    if not log.exists():
        fail(f"no frame log written at {log}")
    return [int(line) / 1e9 for line in log.read_text().split()]


def expect_presents(name, times, launched, ended, at_least):
    if len(times) < at_least:
        fail(f"{name}: {len(times)} presents recorded, expected at least {at_least}")
    if any(b <= a for a, b in zip(times, times[1:])):
        fail(f"{name}: present times are not in order")
    if times[0] < launched or times[-1] > ended:
        fail(f"{name}: present times outside the run ({launched:.3f}..{ended:.3f})")


def fail(message):
    sys.exit(f"FAIL: {message}")


PROBE, FLOOR, GAME, DATA = sys.argv[1:5]

with tempfile.TemporaryDirectory() as work:
    log = Path(work) / "floor.frames"
    launched, ended, code = run_probed([FLOOR], work, log)
    if code != -signal.SIGTERM:
        fail(f"present_floor: ended with {code}, not by SIGTERM passed on by the probe")
    # A bare present loop shows a frame at every retrace: many in the run, not one or two.
    expect_presents("present_floor", stamps(log), launched, ended, 10)

    log = Path(work) / "game.frames"
    launched, ended, code = run_probed([GAME], DATA, log)
    if code != 128 + signal.SIGTERM:
        fail(f"kivirivi: exit code {code} on SIGTERM, not 128 + SIGTERM")
    # The start-up report in the text mode window is shown at least once.
    expect_presents("kivirivi", stamps(log), launched, ended, 1)

print("the probe recorded the presents of present_floor and of kivirivi")
