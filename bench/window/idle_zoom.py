#!/usr/bin/python3
"""Idle CPU of the real window at each zoom it is given, and the time a
switch from 1x to 4x takes, under Xvfb.

Runs `pelorin` from a scratch copy of its program folder (so its pelorin.ini
sits beside it) on a private Xvfb display large enough for the 4x window,
waits for the window and a settling second, then reads utime + stime of the
program and of the X server (every thread's time on a CPU, in nanoseconds,
from /proc/PID/task/*/schedstat) over the idle span.

The switch is chosen in the menu as a user would (right click, Zoom, 4x);
its time runs from the key press that picks 4x to the moment the window is
608 x 664 and shows the scene there: a pixel of the lighthouse, read from
the X server, has the colour it had at 1x.

Usage: bench/window/idle_zoom.py [--build build-winbench] [--seconds 60]
                                 [--switches 5] [ZOOM ...]
"""

import argparse
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import display as xdisplay

from zoom_switch import time_switch_to_4x

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """Time on a CPU of every thread of a process, in nanoseconds from
    /proc/PID/task/*/schedstat; utime + stime from /proc/PID/stat, which
    count whole ticks of 1/CLK_TCK s, where that is missing."""
    total, found = 0, False
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            try:
                with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
                    total += int(stat.read().split()[0])
                    found = True
            except (FileNotFoundError, ProcessLookupError):
                pass
    except FileNotFoundError:
        pass
    if found:
        return total / 1e9
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def start_xvfb(runtime_dir):
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
         "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        env=dict(os.environ, XDG_RUNTIME_DIR=runtime_dir))
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        ready, _, _ = select.select([read_end], [], [], 10)
        chunk = os.read(read_end, 64) if ready else b""
        if not chunk:
            server.kill()
            sys.exit("Xvfb did not start")
        number += chunk
    os.close(read_end)
    return server, ":" + number.decode().strip()


def wait_for_window(display, env, width, height, timeout=10):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Pelorin$"],
                               env=env, capture_output=True, text=True).stdout.split()
        for window in found:
            shape = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=env,
                                   capture_output=True, text=True).stdout
            if f"WIDTH={width}\n" in shape and f"HEIGHT={height}\n" in shape:
                return window
        time.sleep(0.1)
    sys.exit(f"no {width}x{height} window on {display}")


def start(build, name, zoom, scratch, env):
    folder = os.path.join(scratch, name)
    os.makedirs(folder)
    for file in ("pelorin", "qelpin.mes", "qelpin.wav", "pelorin-play"):
        if os.path.exists(os.path.join(build, file)):
            shutil.copy2(os.path.join(build, file), folder)
    with open(os.path.join(folder, "pelorin.ini"), "w") as settings:
        settings.write(f"[window]\nzoom={zoom}\nx=40\ny=40\n")
    return subprocess.Popen([os.path.join(folder, "pelorin")], cwd=folder, env=env,
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)


# The lighthouse's red band: no animation ever paints there.
PROBE = (137, 72)


def measure_switch(build, run, scratch, display, env):
    program = start(build, f"switch{run}", 1, scratch, env)
    try:
        window_id = int(wait_for_window(display, env, 152, 166))
        time.sleep(1.0)
        connection = xdisplay.Display(display)
        window = connection.create_resource_object("window", window_id)
        seconds = time_switch_to_4x(connection, window, env, PROBE, 5)
        if seconds is None:
            sys.exit("the window did not switch to 4x")
        return seconds
    finally:
        program.send_signal(signal.SIGTERM)
        program.wait()


def measure(build, zoom, seconds, scratch, server, display, env):
    program = start(build, f"zoom{zoom}", zoom, scratch, env)
    try:
        wait_for_window(display, env, 152 * zoom, 166 * zoom)
        time.sleep(1.0)
        wall0, own0, xs0 = time.monotonic(), cpu_seconds(program.pid), cpu_seconds(server.pid)
        time.sleep(seconds)
        wall1, own1, xs1 = time.monotonic(), cpu_seconds(program.pid), cpu_seconds(server.pid)
    finally:
        program.send_signal(signal.SIGTERM)
        program.wait()
    span = wall1 - wall0
    return 100.0 * (own1 - own0) / span, 100.0 * (xs1 - xs0) / span


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(here, "..", "..", "build-winbench"))
    parser.add_argument("--seconds", type=float, default=60.0)
    parser.add_argument("--switches", type=int, default=5, help="1x to 4x switches timed")
    parser.add_argument("zooms", nargs="*", type=int, default=[1, 4])
    options = parser.parse_args()
    build = os.path.abspath(options.build)
    scratch = tempfile.mkdtemp(prefix="pelorin-zoom-")
    runtime_dir = os.path.join(scratch, "runtime")
    os.mkdir(runtime_dir, 0o700)
    server, display = start_xvfb(runtime_dir)
    env = {key: value for key, value in os.environ.items()
           if key not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR")}
    env.update(DISPLAY=display, XDG_RUNTIME_DIR=runtime_dir, QT_QPA_PLATFORM="xcb",
               XDG_DATA_HOME=os.path.join(scratch, "data"),
               XDG_CONFIG_HOME=os.path.join(scratch, "config"))
    try:
        print(f"idle spans of {options.seconds:.0f} s; CPU time from /proc/PID/task/*/schedstat")
        print(f"{'zoom':<6}{'pelorin %':>12}{'Xvfb %':>12}")
        for zoom in options.zooms:
            own, xs = measure(build, zoom, options.seconds, scratch, server, display, env)
            print(f"{zoom}x{'':<4}{own:>12.3f}{xs:>12.3f}", flush=True)
        if options.switches > 0:
            times = [1000 * measure_switch(build, run, scratch, display, env)
                     for run in range(options.switches)]
            print(f"1x to 4x from the menu: median {statistics.median(times):.1f} ms "
                  f"({', '.join(f'{t:.1f}' for t in times)})")
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
