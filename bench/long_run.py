#!/usr/bin/env python3
"""The real game for a long stretch under random input, in a real window under Xvfb, with its
music written through SDL's disk audio driver. Passes when the game is still running at the
end, its presents still sit on the 70.086 Hz retrace grid, and the audio was written without
gaps; then the game is ended with SIGTERM, which must end it at once with exit code 128 + 15.

Usage: long_run.py [--build DIR] [--minutes N] [--seed N]
"""

import argparse
import array
import random
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from side_by_side import (FRAME_MS, Failure, read_stamps, start_x_server, stop,  # noqa: E402
                          wait_for_prompt)

AUDIO_BYTES_PER_SECOND = 44100 * 4  # 16-bit stereo
# Keys that never leave the game: F7 ("A") and F10 ("D") are left out, and Alt+Enter.
KEYS = ["Return"] * 6 + ["Up", "Down", "Left", "Right", "Home", "End", "Prior", "Next",
                         "space", "b", "Escape", "e", "k", "F1", "F2", "F3", "F4", "F5", "F6",
                         "a", "z", "adiaeresis", "odiaeresis", "BackSpace", "semicolon"]
MAX_PHASE_ERROR_MS = 1.0  # median distance of a present from the retrace grid
MAX_AUDIO_SHORTFALL = 0.02
MAX_SILENCE_S = 5.0  # a result screen does not restart a module that has ended


def xdotool(display, *args):
    subprocess.run(["xdotool", *args], env={"DISPLAY": display, "PATH": "/usr/bin:/bin"},
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)


def random_input(display, rng):
    pick = rng.random()
    if pick < 0.55:
        xdotool(display, "key", rng.choice(KEYS))
    elif pick < 0.85:
        xdotool(display, "mousemove_relative", "--", str(rng.randint(-40, 40)), str(rng.randint(-30, 30)))
    elif pick < 0.95:
        xdotool(display, "click", rng.choice(["1", "3"]))
    else:
        time.sleep(rng.uniform(0.5, 3))  # a pause, now and then
    time.sleep(rng.uniform(0.02, 0.25))


def wrapped(t, anchor, period):
    return t - anchor - round((t - anchor) / period) * period


def phase_errors(stamps, first_minute_end, last_minute_start):
    """How far each present of the last minute lies from the retrace grid of the first minute.
    A few presents (at polls, in text mode) lie off the grid, so the grid is where most of
    the first minute's presents lie."""
    period = FRAME_MS / 1000
    early = [t for t in stamps if t <= first_minute_end]
    reference = early[len(early) // 2]
    anchor = reference + statistics.median(wrapped(t, reference, period) for t in early)
    return [abs(wrapped(t, anchor, period)) * 1000 for t in stamps if t >= last_minute_start]


def longest_silence_s(raw):
    """The longest run of zero frames after the music first sounds."""
    samples = array.array("h")
    samples.frombytes(raw[: len(raw) // 4 * 4])
    longest = run = 0
    started = False
    for i in range(0, len(samples), 2):
        if samples[i] == 0 and samples[i + 1] == 0:
            run += 1
            if started:
                longest = max(longest, run)
        else:
            started = True
            run = 0
    return longest / 44100


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", type=Path, default=Path("build"))
    parser.add_argument("--minutes", type=float, default=10)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    build = args.build.resolve()
    rng = random.Random(args.seed)

    server, display = start_x_server()
    work = Path(tempfile.mkdtemp(prefix="kr-long-run-"))
    log, audio, out = work / "frames", work / "audio.raw", work / "out"
    env = {"DISPLAY": display, "PATH": "/usr/bin:/bin", "LD_PRELOAD": str(build / "bench/frame_probe/libframe_probe.so"),
           "KR_FRAME_LOG": str(log), "SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": str(audio)}
    try:
        with open(out, "wb") as output:
            launched = time.monotonic()
            game = subprocess.Popen([str(build / "kivirivi")], cwd=build / "data", env=env,
                                    stdout=output, stderr=subprocess.STDOUT)
        wait_for_prompt(game, out)
        xdotool(display, "key", "Return")
        end = time.monotonic() + args.minutes * 60
        inputs = 0
        while time.monotonic() < end:
            random_input(display, rng)
            inputs += 1
            if game.poll() is not None:
                raise Failure(f"the game ended after {inputs} inputs with code {game.returncode}")
        last_minute = time.monotonic() - 60
        elapsed = time.monotonic() - launched
        stop(game)
        if game.returncode != 128 + signal.SIGTERM:
            raise Failure(f"SIGTERM ended the game with code {game.returncode}, not 143")

        stamps = read_stamps(log)
        errors = phase_errors(stamps, launched + 60, last_minute)
        if not errors:
            raise Failure("no present in the last minute")
        phase = statistics.median(errors)
        raw = audio.read_bytes()
        written = len(raw) / AUDIO_BYTES_PER_SECOND
        silence = longest_silence_s(raw)
        print(f"long run: {args.minutes:g} min, {inputs} random inputs, {len(stamps)} presents")
        print(f"long run: presents in the last minute {len(errors)}, median distance from the "
              f"70.086 Hz grid of the first minute {phase:.3f} ms")
        print(f"long run: audio {written:.1f} s written in {elapsed:.1f} s, longest silence {silence:.2f} s")
        if phase > MAX_PHASE_ERROR_MS:
            raise Failure("the presents have left the retrace grid")
        if written < elapsed * (1 - MAX_AUDIO_SHORTFALL) - 1:
            raise Failure("audio was not written all the time")
        if silence > MAX_SILENCE_S:
            raise Failure("the music fell silent")
        print("long run: passed")
    finally:
        stop(server)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        print(f"long run: FAILED: {failure}")
        sys.exit(1)
