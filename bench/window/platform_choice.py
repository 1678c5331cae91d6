#!/usr/bin/python3
"""Which platform pelorin should take where both X11 and Wayland answer.

Starts weston (headless, pixman) with XWayland on a private runtime folder,
so DISPLAY and WAYLAND_DISPLAY are both set, and runs `pelorin` from a
scratch copy of its folder there, with its pelorin.ini asking for a place and
for always on top:

- as it chooses by itself (X11 through XWayland): the first frame, seen as a
  DAMAGE report and the background colour read back from the X server; the
  place the window got; whether _NET_WM_STATE_ABOVE is on it;
- with QT_QPA_PLATFORM=wayland: the first frame, seen as the first commit of
  a surface with a buffer attached, from the client's WAYLAND_DEBUG log (its
  timestamps are the realtime clock in microseconds, modulo 2^32).

Usage: bench/window/platform_choice.py [--build build] [--starts 5]
"""

import argparse
import os
import re
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, display as xdisplay, error as xerror
from Xlib.ext import damage

BACKGROUND = b"\x00\x80\x00"
SETTINGS = "[window]\nzoom=1\nalwaysOnTop=true\nx=100\ny=100\n"
COMMIT = re.compile(r"\[\s*(\d+)\.(\d+)\]\s+->\s+wl_surface@(\d+)\.(attach|commit)\((.*)\)")


def start_weston(runtime):
    log = os.path.join(runtime, "..", "weston.log")
    weston = subprocess.Popen(
        ["weston", "--backend=headless-backend.so", "--use-pixman", "--xwayland",
         "--socket=pelorin-bench", "--idle-time=0", "--width=1280", "--height=1024"],
        env=dict(os.environ, XDG_RUNTIME_DIR=runtime), stdout=open(log, "w"),
        stderr=subprocess.STDOUT)
    for _ in range(100):
        time.sleep(0.1)
        found = re.search(r"xserver listening on display (:\d+)", open(log).read())
        if found and os.path.exists(os.path.join(runtime, "pelorin-bench")):
            return weston, found.group(1)
    weston.kill()
    sys.exit("weston with XWayland did not start:\n" + open(log).read())


def x11_start(game, env):
    connection = xdisplay.Display(env["DISPLAY"])
    # XWayland answers python-xlib's RandR set-up with errors of no matter here.
    connection.set_error_handler(lambda *error: None)
    connection.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
    connection.sync()
    started = time.monotonic()
    program = subprocess.Popen(["./pelorin"], cwd=game, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    window, report, frame = None, None, None
    try:
        while frame is None and time.monotonic() - started < 10:
            select.select([connection.fileno()], [], [], 0.001)
            while connection.pending_events():
                event = connection.next_event()
                if (event.type == X.CreateNotify and window is None
                        and (event.width, event.height) == (152, 166)):
                    window = event.window
                    report = window.damage_create(damage.DamageReportNonEmpty)
                elif event.type == connection.extension_event.DamageNotify:
                    connection.damage_subtract(report)
            if window is not None:
                try:
                    if window.get_image(100, 40, 1, 1, X.ZPixmap, 0xFFFFFFFF).data[:3] == BACKGROUND:
                        frame = time.monotonic() - started
                except xerror.XError:
                    pass
        time.sleep(1.0)
        info = subprocess.run(["xwininfo", "-name", "Pelorin"], env=env, capture_output=True,
                              text=True).stdout
        place = tuple(int(v) for v in re.findall(r"Absolute upper-left [XY]:\s+(-?\d+)", info))
        state = subprocess.run(["xprop", "-name", "Pelorin", "_NET_WM_STATE"], env=env,
                               capture_output=True, text=True).stdout
        return frame, place, "_NET_WM_STATE_ABOVE" in state
    finally:
        program.send_signal(signal.SIGTERM)
        program.wait()
        connection.close()


def wayland_start(game, env):
    started = int(time.time() * 1e6)
    program = subprocess.Popen(["./pelorin"], cwd=game,
                               env=dict(env, QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="client"),
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    time.sleep(2.0)
    program.send_signal(signal.SIGTERM)
    _, log = program.communicate()
    attached = set()
    for line in log.splitlines():
        found = COMMIT.match(line)
        if not found:
            continue
        stamp = int(found.group(1)) * 1000 + int(found.group(2))
        if found.group(4) == "attach" and not found.group(5).startswith("nil"):
            attached.add(found.group(3))
        elif found.group(4) == "commit" and found.group(3) in attached:
            return ((stamp - started) % (1 << 32)) / 1e6
    return None


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(here, "..", "..", "build"))
    parser.add_argument("--starts", type=int, default=5)
    options = parser.parse_args()
    scratch = tempfile.mkdtemp(prefix="pelorin-platform-")
    runtime = os.path.join(scratch, "runtime")
    os.mkdir(runtime, 0o700)
    game = os.path.join(scratch, "game")
    os.mkdir(game)
    for name in ("pelorin", "qelpin.mes"):
        shutil.copy2(os.path.join(options.build, name), game)
    weston, display = start_weston(runtime)
    env = {k: v for k, v in os.environ.items() if k not in ("QT_QPA_PLATFORM", "QT_SCALE_FACTOR")}
    env.update(XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY="pelorin-bench", DISPLAY=display,
               XDG_CONFIG_HOME=os.path.join(scratch, "config"),
               XDG_DATA_HOME=os.path.join(scratch, "data"))
    try:
        x11, wayland, places, above = [], [], set(), set()
        for run in range(options.starts + 1):  # the first of each fills the caches
            with open(os.path.join(game, "pelorin.ini"), "w") as settings:
                settings.write(SETTINGS)
            frame, place, on_top = x11_start(game, env)
            with open(os.path.join(game, "pelorin.ini"), "w") as settings:
                settings.write(SETTINGS)
            first = wayland_start(game, env)
            if run:
                x11.append(1000 * frame)
                wayland.append(1000 * first)
                places.add(place)
                above.add(on_top)
        def line(values):
            return f"median {statistics.median(values):.0f} ms ({', '.join(f'{v:.0f}' for v in values)})"
        print(f"weston {subprocess.run(['weston', '--version'], capture_output=True, text=True).stdout.split()[-1]}"
              f" with XWayland on {display}; {options.starts} starts each")
        print(f"X11 through XWayland (the program's choice): first frame {line(x11)}")
        print(f"  saved frame place 100,100: client area at {sorted(places)}; "
              f"_NET_WM_STATE_ABOVE on the window: {sorted(above)}")
        print(f"native Wayland (QT_QPA_PLATFORM=wayland): first frame {line(wayland)}")
    finally:
        weston.terminate()
        weston.wait()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
