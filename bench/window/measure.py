#!/usr/bin/python3
"""The real window's cost under Xvfb, beside a bare Qt window of its size.

Runs `pelorin` and `pelorin_bare_window` from a build folder, each in a
scratch copy of the program folder, on a private Xvfb display, and prints one
table: CPU time of the program and of the X server over a span of idle play,
resident memory, and the time from exec to the first painted frame.

The first frame is seen from the X server's side: a DAMAGE object on the new
top-level window wakes the watcher as soon as the program puts pixels there,
and a 1 ms poll backs it up; either way the frame counts only once the window
reads back as the background colour both programs paint first, so a map with
no contents yet, or a half-flushed image, never passes for a frame.

Usage: bench/window/measure.py [--build build-winbench] [--seconds 60] [--starts 10]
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
from dataclasses import dataclass, field

from Xlib import X, display as xdisplay, error as xerror
from Xlib.ext import damage

WIDTH, HEIGHT = 152, 166
# Dark green, RGB (0, 128, 0): the same bytes in BGRX and RGBX order.
BACKGROUND = b"\x00\x80\x00"
# Away from the fishing line and inside the scene, so the first scene shows
# there as a change of colour.
PROBES = ((100, 40), (140, 100), (76, 160))
SCENE_PROBE = (100, 40)
POLL_SECONDS = 0.001
START_TIMEOUT = 10.0
SCENE_TIMEOUT = 2.0
SETTLE_SECONDS = 1.0
# The caption of a bite, when pelorin plays its sound.
BITE_CAPTION = "きたっ"

TARGET_CPU_PERCENT = 0.3
TARGET_RSS_EXTRA_MB = 5.0
TARGET_FRAME_EXTRA_MS = 10.0

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """utime + stime of every thread of a process, from /proc/PID/stat."""
    with open(f"/proc/{pid}/stat") as stat:
        # The command name may hold spaces; the fields after it do not.
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def memory_kb(pid):
    values = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            key, _, rest = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                values[key] = int(rest.split()[0])
    return values


class XServer:
    """Xvfb on a display it picks itself, with a watcher connection to it."""

    def __init__(self, runtime_dir):
        read_end, write_end = os.pipe()
        # -br: a black root, so a mapped window with no contents yet never
        # reads back as the background colour.
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
             "-nolisten", "tcp", "-br", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            env=dict(os.environ, XDG_RUNTIME_DIR=runtime_dir))
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], START_TIMEOUT)
            chunk = os.read(read_end, 64) if ready else b""
            if not chunk:
                self.process.kill()
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read_end)
        self.name = ":" + number.decode().strip()
        self.display = xdisplay.Display(self.name)
        if not self.display.has_extension("DAMAGE"):
            raise RuntimeError("Xvfb has no DAMAGE extension")
        self.display.damage_query_version()
        self.damage_event = self.display.extension_event.DamageNotify
        self.root = self.display.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.display.sync()

    def cpu_seconds(self):
        return cpu_seconds(self.process.pid)

    def close(self):
        self.display.close()
        self.process.terminate()
        self.process.wait()


@dataclass
class StartUp:
    mapped: float
    first_frame: float
    first_scene: float = None


class Watch:
    """Follows one program's top-level window from creation to its frames."""

    def __init__(self, server):
        self.server = server
        self.window = None
        self.damage = None
        self.mapped_at = None

    def _adopt(self, window):
        self.window = window
        self.damage = window.damage_create(damage.DamageReportNonEmpty)

    def _handle(self, event, now):
        server = self.server
        if event.type == X.CreateNotify and self.window is None:
            if (event.width, event.height) == (WIDTH, HEIGHT):
                self._adopt(event.window)
        elif event.type == X.MapNotify and self.mapped_at is None:
            if self.window is None:
                geometry = event.window.get_geometry()
                if (geometry.width, geometry.height) == (WIDTH, HEIGHT):
                    self._adopt(event.window)
            if self.window is not None and event.window.id == self.window.id:
                self.mapped_at = now
        elif event.type == server.damage_event and self.damage is not None:
            server.display.damage_subtract(self.damage)

    def _pixels(self, points):
        try:
            return [self.window.get_image(x, y, 1, 1, X.ZPixmap, 0xFFFFFFFF).data[:3]
                    for x, y in points]
        except (xerror.BadMatch, xerror.BadWindow, xerror.BadDrawable):
            return None

    def wait_for(self, test, process, started, timeout):
        """Seconds from start to the first moment test(watch) holds."""
        display = self.server.display
        deadline = time.monotonic() + timeout
        while True:
            ready, _, _ = select.select([display.fileno()], [], [], POLL_SECONDS)
            now = time.monotonic()
            while display.pending_events():
                self._handle(display.next_event(), now)
            if self.mapped_at is not None and test(self):
                return now - started
            if process.poll() is not None:
                raise RuntimeError(f"the program ended with status {process.returncode}")
            if now > deadline:
                raise RuntimeError("no frame in time")

    def shows_background(self):
        return self._pixels(PROBES) == [BACKGROUND] * len(PROBES)

    def shows_scene(self):
        pixels = self._pixels([SCENE_PROBE])
        return pixels is not None and pixels != [BACKGROUND]

    def close(self):
        if self.damage is not None:
            try:
                self.server.display.damage_destroy(self.damage)
                self.server.display.sync()
            except xerror.XError:
                pass
            self.damage = None


class Program:
    """One program in its own scratch folder, ready to start."""

    def __init__(self, name, executable, extras, scratch, env):
        self.name = name
        self.folder = os.path.join(scratch, name)
        os.makedirs(self.folder)
        for path in [executable] + extras:
            shutil.copy2(path, self.folder)
        self.executable = os.path.join(self.folder, os.path.basename(executable))
        self.env = env
        self.log = os.path.join(scratch, name + ".log")

    def start(self):
        with open(self.log, "ab") as log:
            return subprocess.Popen([self.executable], cwd=self.folder, env=self.env,
                                    stdin=subprocess.DEVNULL, stdout=log, stderr=log)

    @staticmethod
    def stop(process):
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def start_up(program, server, watch_scene):
    watch = Watch(server)
    started = time.monotonic()
    process = program.start()
    try:
        first_frame = watch.wait_for(Watch.shows_background, process, started, START_TIMEOUT)
        result = StartUp(watch.mapped_at - started, first_frame)
        if watch_scene:
            result.first_scene = watch.wait_for(Watch.shows_scene, process, started,
                                                SCENE_TIMEOUT)
        return result, process, watch
    except BaseException:
        watch.close()
        Program.stop(process)
        raise


@dataclass
class Figures:
    starts: list = field(default_factory=list)
    cpu_percent: float = 0.0
    server_percent: float = 0.0
    settled_rss_kb: int = 0
    rss_kb: int = 0
    hwm_kb: int = 0
    bites: int = 0


def measure_start_up(program, server, figures, watch_scene):
    result, process, watch = start_up(program, server, watch_scene)
    watch.close()
    Program.stop(process)
    figures.starts.append(result)


def count_bites(server, window, seconds):
    """Sleeps through the span, counting the times the caption turns to the bite's.

    Only caption changes wake the watcher, so the window and the X server do
    no extra work for it; the count tells whether the sound system was opened.
    """
    display = server.display
    name = display.intern_atom("_NET_WM_NAME")
    utf8 = display.intern_atom("UTF8_STRING")
    window.change_attributes(event_mask=X.PropertyChangeMask)
    display.flush()
    bites, biting = 0, False
    deadline = time.monotonic() + seconds
    while (left := deadline - time.monotonic()) > 0:
        select.select([display.fileno()], [], [], left)
        while display.pending_events():
            event = display.next_event()
            if event.type != X.PropertyNotify or event.atom != name:
                continue
            try:
                caption = window.get_full_property(name, utf8)
            except xerror.XError:
                continue
            now_biting = caption is not None and BITE_CAPTION in caption.value.decode(
                "utf-8", "replace")
            bites += now_biting and not biting
            biting = now_biting
    return bites


def measure_idle(program, server, figures, seconds):
    """CPU over a span of idle play, started once the window is up and settled."""
    _, process, watch = start_up(program, server, False)
    # The watcher leaves the window alone for the span: no damage reports, no reads.
    watch.close()
    try:
        time.sleep(SETTLE_SECONDS)
        settled = memory_kb(process.pid)
        wall0, own0, xs0 = time.monotonic(), cpu_seconds(process.pid), server.cpu_seconds()
        figures.bites = count_bites(server, watch.window, seconds)
        wall1, own1, xs1 = time.monotonic(), cpu_seconds(process.pid), server.cpu_seconds()
        memory = memory_kb(process.pid)
    finally:
        Program.stop(process)
    span = wall1 - wall0
    figures.cpu_percent = 100.0 * (own1 - own0) / span
    figures.server_percent = 100.0 * (xs1 - xs0) / span
    figures.settled_rss_kb = settled["VmRSS"]
    figures.rss_kb = memory["VmRSS"]
    figures.hwm_kb = memory["VmHWM"]


def median_ms(values):
    return 1000.0 * statistics.median(values)


def spread_ms(values):
    return f"{1000.0 * min(values):.1f}-{1000.0 * max(values):.1f}"


def print_table(real, bare, seconds):
    def line(label, mine, theirs, target, verdict):
        print(f"{label:<28}{mine:>12}{theirs:>12}  {target:<28}{verdict}")

    def row(label, mine, theirs, target, met):
        line(label, mine, theirs, target, "" if met is None else "yes" if met else "NO")

    frame_real = median_ms([s.first_frame for s in real.starts])
    frame_bare = median_ms([s.first_frame for s in bare.starts])
    rss_extra_mb = (real.rss_kb - bare.rss_kb) / 1024.0
    print()
    print(f"Window cost under Xvfb: {seconds:.0f} s of idle play each, "
          f"{len(real.starts)} start-ups each (median, range)")
    print(f"CPU time counts in ticks of 1/{CLOCK_TICKS} s: "
          f"{100.0 / (CLOCK_TICKS * seconds):.3f} % of one core per tick")
    line("", "pelorin", "bare", "target", "met")
    row("CPU, % of one core", f"{real.cpu_percent:.3f}", f"{bare.cpu_percent:.3f}",
        f"< {TARGET_CPU_PERCENT} %", real.cpu_percent < TARGET_CPU_PERCENT)
    row("X server CPU, % of one core", f"{real.server_percent:.3f}",
        f"{bare.server_percent:.3f}", "-", None)
    row("RSS (VmRSS), MB", f"{real.rss_kb / 1024:.1f}", f"{bare.rss_kb / 1024:.1f}",
        f"<= bare + {TARGET_RSS_EXTRA_MB:.0f} MB ({rss_extra_mb:+.1f})",
        rss_extra_mb <= TARGET_RSS_EXTRA_MB)
    row("  RSS at the span's start, MB", f"{real.settled_rss_kb / 1024:.1f}",
        f"{bare.settled_rss_kb / 1024:.1f}", "-", None)
    row("peak RSS (VmHWM), MB", f"{real.hwm_kb / 1024:.1f}", f"{bare.hwm_kb / 1024:.1f}",
        "-", None)
    row("window mapped, ms", f"{median_ms([s.mapped for s in real.starts]):.1f}",
        f"{median_ms([s.mapped for s in bare.starts]):.1f}", "-", None)
    row("first frame, ms", f"{frame_real:.1f}", f"{frame_bare:.1f}",
        f"<= bare + {TARGET_FRAME_EXTRA_MS:.0f} ms ({frame_real - frame_bare:+.1f})",
        frame_real - frame_bare <= TARGET_FRAME_EXTRA_MS)
    row("  range, ms", spread_ms([s.first_frame for s in real.starts]),
        spread_ms([s.first_frame for s in bare.starts]), "", None)
    row("bites during the span", str(real.bites), "-", "-", None)
    row("first scene, ms", f"{median_ms([s.first_scene for s in real.starts]):.1f}", "-",
        "-", None)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(here, "..", "..", "build-winbench"),
                        help="build folder holding pelorin and pelorin_bare_window")
    parser.add_argument("--seconds", type=float, default=60.0, help="idle span per program")
    parser.add_argument("--starts", type=int, default=10, help="start-ups measured per program")
    options = parser.parse_args()
    build = os.path.abspath(options.build)

    scratch = tempfile.mkdtemp(prefix="pelorin-window-")
    runtime_dir = os.path.join(scratch, "runtime")
    os.mkdir(runtime_dir, 0o700)
    server = XServer(runtime_dir)
    env = {key: value for key, value in os.environ.items()
           if key not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "PULSE_SERVER")}
    env.update(DISPLAY=server.name, XDG_RUNTIME_DIR=runtime_dir, QT_QPA_PLATFORM="xcb",
               XDG_DATA_HOME=os.path.join(scratch, "data"))
    try:
        real = Program("pelorin", os.path.join(build, "pelorin"),
                       [os.path.join(build, name)
                        for name in ("qelpin.mes", "qelpin.wav", "pelorin-sound.so")],
                       scratch, env)
        bare = Program("bare", os.path.join(build, "pelorin_bare_window"), [], scratch, env)
        figures = {real: Figures(), bare: Figures()}
        print(f"Xvfb on {server.name}; scratch folder {scratch}", flush=True)

        # One unmeasured start each fills the page cache and the font caches.
        for program in (real, bare):
            measure_start_up(program, server, Figures(), program is real)
        for _ in range(options.starts):
            for program in (real, bare):
                measure_start_up(program, server, figures[program], program is real)
        print(f"start-ups done; idle spans of {options.seconds:.0f} s follow", flush=True)
        for program in (real, bare):
            measure_idle(program, server, figures[program], options.seconds)
        print_table(figures[real], figures[bare], options.seconds)
        if os.path.exists(os.path.join(real.folder, "qelpin.dat")):
            print("(a catch log was written in the scratch folder during idle play)")
    except RuntimeError as failure:
        for program in ("pelorin", "bare"):
            log = os.path.join(scratch, program + ".log")
            if os.path.exists(log):
                sys.stderr.write(open(log, errors="replace").read()[-2000:])
        sys.exit(f"measure.py: {failure}")
    finally:
        server.close()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
