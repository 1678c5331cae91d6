#!/usr/bin/python3
"""The real window's idle cost under Xvfb, beside a bare Qt window and oneko.

Runs `pelorin` at each zoom asked for (1x and 4x by default, through the
pelorin.ini beside a portable copy) and `pelorin_bare_window` from a build
folder, each in a scratch copy of the program folder, and Debian's `oneko`
(and `xfishtank` when it is installed), each program on an Xvfb display of
its own with a private XDG_RUNTIME_DIR, all side by side. Further builds of
pelorin (`--variant`), or the same build with other environment variables
(`--variant-env`), run beside them, so a change is measured against the
build without it in one run. It prints one table, a row per program and, for
each pelorin, one row before its first bite and one after it: CPU time of the
program and of its X server over a span of idle play, wakeups, resident and
private memory, and frames, counted on a span of their own ahead of it; then
the ratios to oneko and to the bare window, the time from exec to the first
painted frame, the time a switch from 1x to 4x in the menu takes, and the
targets met.

The first frame is seen from the X server's side: a DAMAGE object on the new
top-level window wakes the watcher as soon as the program puts pixels there,
and a 1 ms poll backs it up; either way the frame counts only once the window
reads back as the background colour both Qt programs paint first, so a map
with no contents yet, or a half-flushed image, never passes for a frame.

Usage: bench/window/measure.py [--build build-bench] [--seconds 60] [--frame-seconds 10]
           [--starts 10] [--zooms 1,4] [--switches 5]
           [--variant LABEL=BUILD] [--variant-env LABEL=KEY=VALUE]
           [--programs pelorin,bare,oneko,xfishtank] [--sound server|none]
           [--bite-timeout 300] [--one-at-a-time] [--pelorin-arg ARG]
           [--pelorin-env KEY=VALUE] [--qt-env KEY=VALUE]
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
import threading
import time
from dataclasses import dataclass, field

from Xlib import X, display as xdisplay, error as xerror
from Xlib.ext import damage

from zoom_switch import time_switch_to_4x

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
# oneko's cat runs to the pointer and washes for a few seconds, then sleeps:
# its idle is the sleep.
ONEKO_SETTLE_SECONDS = 10.0
# How often the watcher reads /proc during a span. A thread that ends in the
# span counts with its last reading, so at most this much of its work is lost.
SAMPLE_SECONDS = 1.0
# A bite's work (starting the sound's player, which opens the stream) happens
# just before its caption shows; a "before the bite" span ends at the last
# reading taken at least this long before the caption changed.
BITE_GUARD_SECONDS = 0.1
# A "before the bite" span cut short by an early bite to less than this share
# of --seconds is thrown away and pelorin started again, at most this often.
BEFORE_MIN_SHARE = 0.5
BEFORE_TRIES = 3
# After a bite: the caption stays 3 s, the sound lasts under a second; the
# span after the bite starts once both are over.
AFTER_BITE_SETTLE = 5.0
# Damage reports, one a rectangle drawn, closer than this (X server time)
# belong to one frame.
FRAME_MERGE_MS = 5

# The caption of a bite, when pelorin plays its sound, and of her being away,
# when she no longer bites until someone clicks.
BITE_CAPTION = "きたっ"
AWAY_CAPTION = "おでかけ"

# Idle, before and after a bite: pelorin and its X server together at most
# this share of oneko and its X server in the same run, at most this many
# wakeups a second; after the first bite at most this much memory above the
# bare window; and its first frame close behind the bare window's.
TARGET_ONEKO_RATIO = 0.75
TARGET_WAKEUPS = 6.0
TARGET_RSS_EXTRA_MB = 3.0
TARGET_DIRTY_EXTRA_MB = 1.0
TARGET_FRAME_EXTRA_MS = 10.0


def memory_kb(pid):
    """VmRSS and VmHWM from /proc/PID/status; Rss, Pss and Private_Dirty from smaps_rollup."""
    values = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            key, _, rest = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                values[key] = int(rest.split()[0])
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            key, _, rest = line.partition(":")
            if key in ("Rss", "Pss", "Private_Dirty"):
                values[key] = int(rest.split()[0])
    return values


@dataclass(frozen=True)
class ThreadCount:
    name: str
    voluntary: int
    involuntary: int
    # Time on a CPU, from /proc/PID/task/TID/schedstat: nanoseconds, where
    # the utime and stime of /proc/PID/stat count in 10 ms ticks, 0.017 % of
    # one core over a minute, too coarse for programs that use about 0.1 %.
    runtime_ns: int


def thread_counts(pid):
    """Context switches and CPU time of each living thread of a process.

    /proc/PID/status holds the main thread's switches only, so the counts come
    from /proc/PID/task/*/status, one thread at a time.
    """
    counts = {}
    try:
        tids = os.listdir(f"/proc/{pid}/task")
    except FileNotFoundError:
        return counts
    for tid in tids:
        folder = f"/proc/{pid}/task/{tid}"
        try:
            with open(folder + "/comm") as comm:
                name = comm.read().rstrip("\n")
            with open(folder + "/schedstat") as schedstat:
                runtime = int(schedstat.read().split()[0])
            switches = {}
            with open(folder + "/status") as status:
                for line in status:
                    key, _, rest = line.partition(":")
                    if key.endswith("ctxt_switches"):
                        switches[key] = int(rest)
        except (FileNotFoundError, ProcessLookupError):
            continue  # ended between the listing and the reading
        counts[int(tid)] = ThreadCount(name, switches["voluntary_ctxt_switches"],
                                       switches["nonvoluntary_ctxt_switches"], runtime)
    return counts


class Ledger:
    """Every thread a process has had since the watcher first looked.

    A thread that ends keeps its last reading, so it still counts for the span
    it ended in, short of what it did after that reading.
    """

    def __init__(self, pid):
        self.pid = pid
        self.threads = {}
        self.alive = set()

    def read(self):
        living = thread_counts(self.pid)
        self.threads.update(living)
        self.alive = set(living)
        return dict(self.threads)


def cpu_seconds(threads):
    return sum(count.runtime_ns for count in threads.values()) / 1e9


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

    def close(self):
        self.display.close()
        self.process.terminate()
        self.process.wait()


class SoundServer:
    """A private PulseAudio with a null sink, as a desktop's sound server would be.

    It lives in the program's own XDG_RUNTIME_DIR, so the program finds it and
    no other; its CPU time counts beside the X server's.
    """

    def __init__(self, env, folder):
        runtime = env["XDG_RUNTIME_DIR"]
        self.log = os.path.join(folder, "pulse.log")
        self.process = subprocess.Popen(
            ["pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=true",
             "-n", "--load=module-native-protocol-unix auth-anonymous=1",
             "--load=module-null-sink sink_name=bench", "--log-target=file:" + self.log],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        socket = os.path.join(runtime, "pulse", "native")
        deadline = time.monotonic() + START_TIMEOUT
        while not os.path.exists(socket):
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.close()
                tail = open(self.log, errors="replace").read()[-500:] if os.path.exists(
                    self.log) else ""
                raise RuntimeError("PulseAudio did not start: " + tail)
            time.sleep(0.05)

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


@dataclass
class StartUp:
    mapped: float
    first_frame: float
    first_scene: float = None


class Watch:
    """Follows one program's top-level window from creation to its frames.

    `sizes` picks the window by its size as soon as it is created; without
    sizes the first top-level window mapped is the program's; `on_root` takes
    the root window itself, for a program that draws on the desktop.
    """

    def __init__(self, server, sizes=(), on_root=False):
        self.server = server
        self.sizes = set(sizes)
        self.window = None
        self.damage = None
        self.mapped_at = None
        self.scale = 1
        if on_root:
            self.window = server.root
            self.mapped_at = time.monotonic()

    def _adopt(self, window, width):
        self.window = window
        self.scale = max(1, width // WIDTH) if self.sizes else 1
        self.damage = window.damage_create(damage.DamageReportNonEmpty)

    def _handle(self, event, now):
        server = self.server
        if event.type == X.CreateNotify and self.window is None:
            if (event.width, event.height) in self.sizes:
                self._adopt(event.window, event.width)
        elif event.type == X.MapNotify and self.mapped_at is None:
            if self.window is None:
                try:
                    geometry = event.window.get_geometry()
                except (xerror.BadWindow, xerror.BadDrawable):
                    return  # a window of an earlier start, gone since
                if not self.sizes or (geometry.width, geometry.height) in self.sizes:
                    self._adopt(event.window, geometry.width)
            if self.window is not None and event.window.id == self.window.id:
                self.mapped_at = now
        elif event.type == server.damage_event and self.damage is not None:
            server.display.damage_subtract(self.damage)

    def _pixels(self, points):
        s = self.scale
        try:
            return [self.window.get_image(x * s, y * s, 1, 1, X.ZPixmap, 0xFFFFFFFF).data[:3]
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

    def shows_anything(self):
        return True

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
    """One program in its own scratch folder and on its own X server, ready to start."""

    def __init__(self, name, executable, scratch, base_env, extras=(), copy=True, args=(),
                 env=None, sizes=(), on_root=False, first_frame=False, is_pelorin=False,
                 sound="none", settle_seconds=SETTLE_SECONDS):
        self.name = name
        self.settle_seconds = settle_seconds
        self.zoom = 1
        self.folder = os.path.join(scratch, name.replace(" ", "-"))
        os.makedirs(self.folder)
        if copy:
            # A build without a sound module, say, runs without it.
            for path in [executable] + [path for path in extras if os.path.exists(path)]:
                copied = shutil.copy2(path, self.folder)
                # Pages of a file not yet written back count as the
                # program's private dirty memory once it maps them.
                with open(copied, "rb") as written:
                    os.fsync(written.fileno())
            executable = os.path.join(self.folder, os.path.basename(executable))
        self.command = [executable] + list(args)
        self.sizes = sizes
        self.on_root = on_root
        self.first_frame = first_frame
        self.is_pelorin = is_pelorin
        self.log = self.folder + ".log"
        runtime_dir = os.path.join(self.folder, "runtime")
        os.mkdir(runtime_dir, 0o700)
        client_conf = os.path.join(self.folder, "pulse-client.conf")
        with open(client_conf, "w") as conf:
            # No sound server of the user's, and none started behind the
            # bench's back for a program that has no private one.
            conf.write("autospawn = no\n")
        self.env = dict(base_env, XDG_RUNTIME_DIR=runtime_dir, PULSE_CLIENTCONFIG=client_conf,
                        XDG_DATA_HOME=os.path.join(self.folder, "data"),
                        XDG_CONFIG_HOME=os.path.join(self.folder, "config"))
        self.server = XServer(runtime_dir)
        self.env["DISPLAY"] = self.server.name
        self.env.update(env or {})
        try:
            self.sound = SoundServer(self.env, self.folder) if sound == "server" else None
        except BaseException:
            self.server.close()
            raise

    def start(self):
        with open(self.log, "ab") as log:
            return subprocess.Popen(self.command, cwd=self.folder, env=self.env,
                                    stdin=subprocess.DEVNULL, stdout=log, stderr=log)

    def watch(self):
        return Watch(self.server, self.sizes, self.on_root)

    def close(self):
        if self.sound is not None:
            self.sound.close()
        self.server.close()

    @staticmethod
    def stop(process):
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def start_up(program, watch_scene=False):
    """Starts the program and waits for its window, and for its first frame if we know it."""
    watch = program.watch()
    started = time.monotonic()
    process = program.start()
    try:
        test = Watch.shows_background if program.first_frame else Watch.shows_anything
        first_frame = watch.wait_for(test, process, started, START_TIMEOUT)
        result = StartUp(watch.mapped_at - started, first_frame)
        if watch_scene:
            result.first_scene = watch.wait_for(Watch.shows_scene, process, started,
                                                SCENE_TIMEOUT)
        return result, process, watch
    except BaseException:
        watch.close()
        Program.stop(process)
        raise


def measure_start_up(program, starts):
    result, process, watch = start_up(program, program.is_pelorin)
    watch.close()
    Program.stop(process)
    starts.append(result)


@dataclass
class Sample:
    at: float
    # Every thread seen so far, an ended one with its last reading: of the
    # program, of its X server and of its sound server.
    threads: dict
    server_threads: dict
    sound_threads: dict
    frames: int
    memory: dict
    # The program's threads living at the reading.
    alive: set


@dataclass
class Span:
    """What one program did between two readings."""
    program: str
    phase: str
    seconds: float
    cpu_percent: float
    server_percent: float
    sound_percent: float
    wakeups: float
    involuntary: float
    frames: float
    memory: dict
    bites: int = 0
    away: bool = False
    # name -> [threads, voluntary/s, involuntary/s, CPU %]
    threads: dict = field(default_factory=dict)
    note: str = ""

    @classmethod
    def missing(cls, program, phase, note):
        """A row with no figures, for a span that could not be had."""
        return cls(program, phase, 0, None, None, None, None, None, None, {}, note=note)


class Observer:
    """Watches one running program: its caption and /proc once a second, its frames on demand.

    It wakes for its readings only, and takes the X server's reports then,
    queued: a watcher that woke for each frame would run just as the program
    and the X server do, and preempt them (oneko's involuntary switches went
    from 0.2 to 5 a second). Frames are counted on a span of their own, since
    the damage reports cost the X server too: with oneko's window watched its
    X server spent 0.15 % of a core instead of 0.09 %.
    """

    def __init__(self, program, process, window):
        self.program = program
        self.process = process
        self.server = program.server
        self.display = self.server.display
        self.window = window
        self.damage = None
        self.frames = 0
        self.last_report = None
        self.bite_times = []
        self.biting = False
        self.away = False
        self.ledgers = [Ledger(process.pid), Ledger(self.server.process.pid)]
        if program.sound is not None:
            self.ledgers.append(Ledger(program.sound.process.pid))
        self.caption = None
        # The start-up watcher's notes on the desktop's windows would wake
        # this one, and make the X server write them, for every move.
        self.server.root.change_attributes(event_mask=0)
        if program.is_pelorin:
            self.caption = self.display.intern_atom("_NET_WM_NAME")
            self.utf8 = self.display.intern_atom("UTF8_STRING")
            window.change_attributes(event_mask=X.PropertyChangeMask)
        self.display.flush()
        self.samples = [self._sample()]

    def _sample(self):
        threads = [ledger.read() for ledger in self.ledgers] + [{}]
        return Sample(time.monotonic(), threads[0], threads[1], threads[2], self.frames,
                      memory_kb(self.process.pid), self.ledgers[0].alive)

    def _handle(self, event, now):
        if event.type == self.server.damage_event:
            if self.last_report is None or event.timestamp - self.last_report > FRAME_MERGE_MS:
                self.frames += 1
            self.last_report = event.timestamp
        elif event.type == X.PropertyNotify and event.atom == self.caption:
            try:
                caption = self.window.get_full_property(self.caption, self.utf8)
            except xerror.XError:
                return
            text = caption.value.decode("utf-8", "replace") if caption is not None else ""
            biting = BITE_CAPTION in text
            if biting and not self.biting:
                self.bite_times.append(now)
            self.biting = biting
            self.away = self.away or AWAY_CAPTION in text

    def run(self, seconds, until_bite=False, until_away=False):
        """Follows the program for a while; True when a bite, or her going away, ended it."""
        bites = len(self.bite_times)
        deadline = time.monotonic() + seconds
        while True:
            wake = min(deadline, self.samples[-1].at + SAMPLE_SECONDS)
            time.sleep(max(0.0, wake - time.monotonic()))
            if self.process.poll() is not None:
                raise RuntimeError(f"{self.program.name} ended with status "
                                   f"{self.process.returncode}")
            # A caption seen now changed after the last reading at the earliest.
            since = self.samples[-1].at
            while self.display.pending_events():
                self._handle(self.display.next_event(), since)
            self.samples.append(self._sample())
            if (until_bite and len(self.bite_times) > bites) or (until_away and self.away):
                return True
            if self.samples[-1].at >= deadline:
                return False

    def mark(self):
        return len(self.samples) - 1

    def clean_mark(self):
        """The last reading taken well before the latest bite could have begun."""
        bite = self.bite_times[-1]
        index = len(self.samples) - 1
        while index > 0 and self.samples[index].at > bite - BITE_GUARD_SECONDS:
            index -= 1
        return index

    def span(self, phase, start, end):
        first, last = self.samples[start], self.samples[end]
        seconds = last.at - first.at

        def percent(key):
            spent = cpu_seconds(getattr(last, key)) - cpu_seconds(getattr(first, key))
            return 100.0 * spent / seconds

        result = Span(self.program.name, phase, seconds, percent("threads"),
                      percent("server_threads"),
                      percent("sound_threads") if self.program.sound else None,
                      0.0, 0.0, None, last.memory,
                      sum(first.at < bite <= last.at for bite in self.bite_times))
        # Wakeups: voluntary + involuntary context switches, summed over all
        # threads (a thread born in the span counts from zero).
        none = ThreadCount("", 0, 0, 0)
        for tid, count in last.threads.items():
            before = first.threads.get(tid, none)
            voluntary = (count.voluntary - before.voluntary) / seconds
            involuntary = (count.involuntary - before.involuntary) / seconds
            cpu = 100.0 * (count.runtime_ns - before.runtime_ns) / 1e9 / seconds
            result.wakeups += voluntary + involuntary
            result.involuntary += involuntary
            if tid in last.alive or tid not in first.threads or voluntary + involuntary:
                row = result.threads.setdefault(count.name, [0, 0.0, 0.0, 0.0])
                row[0] += 1
                row[1] += voluntary
                row[2] += involuntary
                row[3] += cpu
        return result

    def count_frames(self, seconds, until_bite=False):
        """Frames a second over a span, cut at a bite when asked; and whether one came.

        None when a bite came before the first reading.
        """
        # Raw rectangles, as nobody subtracts: a report needs no reply.
        self.damage = self.window.damage_create(damage.DamageReportRawRectangles)
        self.display.flush()
        try:
            start = self.mark()
            bitten = self.run(seconds, until_bite=until_bite)
            end = self.clean_mark() if bitten else self.mark()
        finally:
            self.display.damage_destroy(self.damage)
            self.damage = None
            self.display.sync()
        first, last = self.samples[start], self.samples[end]
        return ((last.frames - first.frames) / (last.at - first.at) if end > start else None,
                bitten)

    def close(self):
        try:
            if self.damage is not None:
                self.display.damage_destroy(self.damage)
            self.server.root.change_attributes(event_mask=X.SubstructureNotifyMask)
            self.display.sync()
        except xerror.XError:
            pass


def settle(program):
    _, process, watch = start_up(program)
    # The start-up watcher's damage goes; the observer makes its own.
    watch.close()
    try:
        time.sleep(program.settle_seconds)
        return process, Observer(program, process, watch.window)
    except BaseException:
        Program.stop(process)
        raise


def measure_idle(program, seconds, frame_seconds):
    """One span of idle play, started once the window is up and settled and its frames counted."""
    process, observer = settle(program)
    try:
        frames, _ = observer.count_frames(frame_seconds)
        start = observer.mark()
        observer.run(seconds)
        span = observer.span("idle", start, observer.mark())
        span.frames = frames
        return [span]
    finally:
        observer.close()
        Program.stop(process)


def measure_pelorin(program, seconds, frame_seconds, bite_timeout):
    """A span before the first bite, then, once a fish has bitten, a span after it.

    Nothing tells the program to bite: about every 20 s she rolls one in
    three, until twelve bored spells send her away. A span cut short by an
    early bite, or a run in which she goes away unbitten, starts pelorin anew.
    """
    spans = []
    deadline = time.monotonic() + bite_timeout
    tries = 0
    while True:
        tries += 1
        process, observer = settle(program)
        try:
            if not spans:
                # Frames first: they need a span of their own, and a bite
                # after it still leaves the span before the bite.
                frames, bitten = observer.count_frames(frame_seconds, until_bite=True)
                start = end = observer.mark()
                if not bitten:
                    observer.run(seconds, until_bite=True)
                    bitten = bool(observer.bite_times)
                    end = observer.clean_mark() if bitten else observer.mark()
                short = end == start or (observer.samples[end].at - observer.samples[start].at
                                         < BEFORE_MIN_SHARE * seconds)
                if bitten and short and tries < BEFORE_TRIES:
                    continue
                if end == start:
                    before = Span.missing(program.name, "before bite",
                                          "bit before the span began")
                else:
                    before = observer.span("before bite", start, end)
                    if bitten:
                        before.note = f"cut at the bite after {before.seconds:.0f} s"
                before.frames = frames
                if tries > 1:
                    before.note = f"{before.note} ({tries} starts)".lstrip()
                spans.append(before)
            while not observer.bite_times and not observer.away:
                left = deadline - time.monotonic()
                if left <= 0:
                    break
                observer.run(left, until_bite=True, until_away=True)
            if not observer.bite_times:
                if observer.away and time.monotonic() < deadline:
                    continue  # she went away unbitten: a fresh start may bite
                spans.append(Span.missing(program.name, "after bite",
                                          f"no bite in {bite_timeout:.0f} s"))
                return spans
            waited = observer.bite_times[0] - observer.samples[0].at
            spans.append(measure_after_bite(observer, seconds, frame_seconds, deadline))
            spans[-1].note = f"first bite {waited:.0f} s into the run" + spans[-1].note
            return spans
        finally:
            observer.close()
            Program.stop(process)


def measure_after_bite(observer, seconds, frame_seconds, deadline):
    """A span of idle play once a bite is over, ended by the next bite like the first span.

    Its frames are counted first, on a span of their own. A next bite that leaves less than half a span starts the span again after
    it, as long as the wait for bites allows and at most BEFORE_TRIES times.
    """
    observer.run(AFTER_BITE_SETTLE)
    frames, bitten = observer.count_frames(frame_seconds, until_bite=True)
    if bitten:
        observer.run(AFTER_BITE_SETTLE)
    tries = 0
    while True:
        tries += 1
        if tries > 1:
            observer.run(AFTER_BITE_SETTLE)
        start = observer.mark()
        bites = len(observer.bite_times)
        observer.run(seconds, until_bite=True)
        if len(observer.bite_times) == bites:
            after = observer.span("after bite", start, observer.mark())
            after.away = observer.away
            break
        end = observer.clean_mark()
        long_enough = (end > start and observer.samples[end].at - observer.samples[start].at
                       >= BEFORE_MIN_SHARE * seconds)
        if long_enough or tries >= BEFORE_TRIES or time.monotonic() > deadline:
            if end == start:
                after = Span.missing(observer.program.name, "after bite",
                                     "; every span cut short by a next bite")
            else:
                after = observer.span("after bite", start, end)
                after.note = f"; cut at the next bite after {after.seconds:.0f} s"
            break
    after.frames = frames
    return after


def median_ms(values):
    return 1000.0 * statistics.median(values)


def spread_ms(values):
    return f"{1000.0 * min(values):.1f}-{1000.0 * max(values):.1f}"


def fmt(value, digits=3):
    return "-" if value is None else f"{value:.{digits}f}"


def mb(memory, key):
    return f"{memory[key] / 1024:.1f}" if key in memory else "-"


def print_table(spans, starts, seconds, options):
    print()
    print(f"Idle cost under Xvfb, one display each: spans of {seconds:.0f} s "
          f"(pelorin: before its first bite and after it); sound server: {options.sound}")
    # Other work on the machine shows as involuntary switches and slower wakeups.
    print("load average over the last minute: " +
          ", ".join(f"{load:.1f} at {when}" for when, load in options.loads) +
          f"; {os.cpu_count()} cores")
    width = max([10] + [len(span.program) + 2 for span in spans])
    header = (f"{'program':<{width}}{'phase':<13}{'span s':>7}{'CPU %':>8}{'X %':>8}{'sum %':>8}"
              f"{'snd %':>7}{'wake/s':>8}{'invol':>7}{'frame/s':>8}{'RSS':>7}{'PSS':>7}{'dirty':>7}"
              f"{'peak':>7}{'bites':>6}  note")
    print(header)
    print("-" * len(header))
    for span in spans:
        total = None if span.cpu_percent is None else span.cpu_percent + span.server_percent
        note = span.note + (" (she was away by the span's end)" if span.away else "")
        print(f"{span.program:<{width}}{span.phase:<13}{span.seconds:>7.1f}"
              f"{fmt(span.cpu_percent):>8}"
              f"{fmt(span.server_percent):>8}{fmt(total):>8}{fmt(span.sound_percent, 2):>7}"
              f"{fmt(span.wakeups, 1):>8}{fmt(span.involuntary, 1):>7}{fmt(span.frames, 1):>8}"
              f"{mb(span.memory, 'VmRSS'):>7}{mb(span.memory, 'Pss'):>7}"
              f"{mb(span.memory, 'Private_Dirty'):>7}{mb(span.memory, 'VmHWM'):>7}"
              f"{span.bites:>6}  {note}")
    print("wake/s: voluntary + involuntary context switches of all threads per second; invol: "
          "the involuntary ones,\nwhich a busy machine adds. frame/s: damage reports on the "
          "program's window. Memory in MB at the span's\nend: RSS (VmRSS), PSS and private "
          "dirty (smaps_rollup), peak (VmHWM); PSS splits each shared page among\nall the "
          "processes that map it, the other programs of this run among them.")

    def find(program):
        return next((s for s in spans if s.program == program), None)

    pelorin_spans = [s for s in spans if s.program in options.pelorins and
                     s.cpu_percent is not None]
    oneko, bare = find("oneko"), find("bare")
    verdicts = []

    def verdict(label, met):
        verdicts.append((label, met))

    print()
    for span in pelorin_spans:
        print(f"{span.program} {span.phase}:")
        total = span.cpu_percent + span.server_percent
        if oneko is not None:
            theirs = oneko.cpu_percent + oneko.server_percent
            ratio = total / theirs if theirs else float("inf")
            print(f"  (pelorin + X) / (oneko + X) CPU     {ratio:8.2f}")
            print(f"  wakeups/s, pelorin / oneko          {span.wakeups / oneko.wakeups:8.2f}"
                  if oneko.wakeups else "  wakeups/s: oneko did not wake")
            verdict(f"{span.program} {span.phase}: + X <= {TARGET_ONEKO_RATIO} x (oneko + X) "
                    f"({ratio:.2f})", ratio <= TARGET_ONEKO_RATIO)
        verdict(f"{span.program} {span.phase}: wakeups <= {TARGET_WAKEUPS:.0f}/s "
                f"({span.wakeups:.1f})", span.wakeups <= TARGET_WAKEUPS)
        if bare is not None:
            for label, key in (("RSS", "VmRSS"), ("PSS", "Pss"),
                               ("private dirty", "Private_Dirty")):
                extra = (span.memory[key] - bare.memory[key]) / 1024
                print(f"  {label + ', pelorin - bare':<36}{extra:+8.1f} MB")
            if span.phase == "after bite":
                for label, key, limit in (("RSS", "VmRSS", TARGET_RSS_EXTRA_MB),
                                          ("private dirty", "Private_Dirty",
                                           TARGET_DIRTY_EXTRA_MB)):
                    extra = (span.memory[key] - bare.memory[key]) / 1024
                    verdict(f"{span.program} {span.phase}: {label} <= bare + {limit:.0f} MB "
                            f"({extra:+.1f})", extra <= limit)

    timed = [name for name in options.pelorins if starts.get(name)]
    if bare is not None and timed and starts.get("bare"):
        bare_starts = starts["bare"]
        frame_bare = median_ms([s.first_frame for s in bare_starts])
        print()
        print(f"  {'Start-up: ' + str(len(bare_starts)) + ' each, ms':<30}" +
              "".join(f"{name:>14}" for name in timed) + f"{'bare':>10}")

        def start_row(label, pick, unit=median_ms):
            row = "".join(f"{unit([pick(s) for s in starts[name]]):>14.1f}" for name in timed)
            theirs = (f"{unit([pick(s) for s in bare_starts]):>10.1f}"
                      if pick(bare_starts[0]) is not None else f"{'-':>10}")
            print(f"  {label:<30}{row}{theirs}")

        start_row("window mapped (median)", lambda s: s.mapped)
        start_row("first frame (median)", lambda s: s.first_frame)
        print(f"  {'  range':<30}" +
              "".join(f"{spread_ms([s.first_frame for s in starts[name]]):>14}"
                      for name in timed) +
              f"{spread_ms([s.first_frame for s in bare_starts]):>10}")
        start_row("first scene (median)", lambda s: s.first_scene)
        for name in timed:
            frame = median_ms([s.first_frame for s in starts[name]])
            verdict(f"{name}: first frame <= bare + {TARGET_FRAME_EXTRA_MS:.0f} ms "
                    f"({frame - frame_bare:+.1f})", frame - frame_bare <= TARGET_FRAME_EXTRA_MS)
    if options.switch_times:
        times = options.switch_times
        print()
        print(f"1x to 4x from the menu, {len(times)} switches: median "
              f"{median_ms(times):.1f} ms ({spread_ms(times)})")
    if verdicts:
        print()
        width = max(len(label) for label, _ in verdicts) + 2
        print(f"{'Targets':<{width + 2}}met")
        for label, met in verdicts:
            print(f"  {label:<{width}}{'yes' if met else 'NO'}")

    print()
    print("Threads: wakeups/s (of them involuntary) and CPU % of one core, by thread name")
    for span in spans:
        if not span.threads:
            continue
        print(f"  {span.program} {span.phase}:")
        for name, (count, voluntary, involuntary, cpu) in sorted(
                span.threads.items(), key=lambda item: -(item[1][1] + item[1][2])):
            label = name if count == 1 else f"{name} x{count}"
            print(f"    {label:<28}{voluntary + involuntary:7.2f} ({involuntary:5.2f}){cpu:8.3f}")


def set_zoom(program, zoom):
    """Pelorin's zoom in the pelorin.ini beside its copy, where a portable copy keeps it."""
    with open(os.path.join(program.folder, "pelorin.ini"), "w") as settings:
        settings.write(f"[window]\nzoom={zoom}\n")
    program.zoom = zoom
    program.sizes = {(WIDTH * zoom, HEIGHT * zoom)}


# The lighthouse's red band: no animation ever paints there.
SWITCH_PROBE = (137, 72)
SWITCH_TIMEOUT = 5.0


def measure_switch(program):
    """Seconds from the key press that picks 4x in the menu to the scene shown at 4x."""
    set_zoom(program, 1)
    _, process, watch = start_up(program)
    try:
        time.sleep(SETTLE_SECONDS)
        display = program.server.display
        window = watch.window
        seconds = time_switch_to_4x(display, window, dict(program.env), SWITCH_PROBE,
                                    SWITCH_TIMEOUT)
        if seconds is None:
            raise RuntimeError("the window did not switch to 4x")
        return seconds
    finally:
        watch.close()
        Program.stop(process)
        set_zoom(program, 1)


def parse_assignments(values, option):
    pairs = {}
    for value in values:
        key, equals, rest = value.partition("=")
        if not equals or not key:
            sys.exit(f"measure.py: {option} wants KEY=VALUE, not {value!r}")
        pairs[key] = rest
    return pairs


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(here, "..", "..", "build-bench"),
                        help="build folder holding pelorin and pelorin_bare_window")
    parser.add_argument("--seconds", type=float, default=60.0, help="idle span per program")
    parser.add_argument("--frame-seconds", type=float, default=10.0,
                        help="span of the frame count, ahead of each idle span")
    parser.add_argument("--starts", type=int, default=10, help="start-ups measured per program")
    parser.add_argument("--programs", default="pelorin,bare,oneko,xfishtank",
                        help="comma-separated: pelorin, bare, oneko, xfishtank")
    parser.add_argument("--zooms", default="1,4",
                        help="comma-separated zooms pelorin runs at, side by side (1 to 4)")
    parser.add_argument("--variant", action="append", default=[], metavar="LABEL=BUILD",
                        help="another build of pelorin measured beside, at each zoom "
                             "(repeatable)")
    parser.add_argument("--variant-env", action="append", default=[], metavar="LABEL=KEY=VALUE",
                        help="an environment variable for one variant alone (repeatable); "
                             "a LABEL of no --variant is the --build's pelorin with it")
    parser.add_argument("--switches", type=int, default=5,
                        help="1x to 4x switches from the menu timed after the spans")
    parser.add_argument("--sound", choices=("server", "none"), default="server",
                        help="give pelorin a private PulseAudio with a null sink, or no sound "
                             "server at all")
    parser.add_argument("--bite-timeout", type=float, default=300.0,
                        help="longest wait for pelorin's first bite, seconds")
    parser.add_argument("--one-at-a-time", action="store_true",
                        help="idle spans one program after another, not side by side: "
                             "slower, and no program's PSS shares pages with another's")
    parser.add_argument("--pelorin-arg", action="append", default=[], metavar="ARG",
                        help="an extra argument for pelorin (repeatable)")
    parser.add_argument("--pelorin-env", action="append", default=[], metavar="KEY=VALUE",
                        help="an extra environment variable for pelorin (repeatable)")
    parser.add_argument("--qt-env", action="append", default=[], metavar="KEY=VALUE",
                        help="an extra environment variable for pelorin and the bare window")
    options = parser.parse_args()
    build = os.path.abspath(options.build)
    wanted = [name.strip() for name in options.programs.split(",") if name.strip()]
    unknown = set(wanted) - {"pelorin", "bare", "oneko", "xfishtank"}
    if unknown:
        sys.exit(f"measure.py: unknown program {', '.join(sorted(unknown))}")
    try:
        zooms = [int(zoom) for zoom in options.zooms.split(",") if zoom.strip()]
    except ValueError:
        sys.exit(f"measure.py: --zooms wants numbers, not {options.zooms!r}")
    if not zooms or any(zoom < 1 or zoom > 4 for zoom in zooms):
        sys.exit("measure.py: each of --zooms is 1 to 4")
    # Label -> (build folder, environment); the --build's own first, unlabelled.
    builds = {"": (build, {})}
    for label, folder in parse_assignments(options.variant, "--variant").items():
        builds[label] = (os.path.abspath(folder), {})
    for value in options.variant_env:
        label, equals, assignment = value.partition("=")
        if not equals or not label:
            sys.exit(f"measure.py: --variant-env wants LABEL=KEY=VALUE, not {value!r}")
        builds.setdefault(label, (build, {}))[1].update(
            parse_assignments([assignment], "--variant-env"))
    qt_env = parse_assignments(options.qt_env, "--qt-env")
    pelorin_env = dict(qt_env, **parse_assignments(options.pelorin_env, "--pelorin-env"))
    if options.sound == "server" and not shutil.which("pulseaudio"):
        print("pulseaudio is not installed: pelorin runs with no sound server")
        options.sound = "none"

    scratch = tempfile.mkdtemp(prefix="pelorin-window-")
    base_env = {key: value for key, value in os.environ.items()
                if key not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "PULSE_SERVER",
                               "DBUS_SESSION_BUS_ADDRESS", "QT_SCALE_FACTOR",
                               "QT_XCB_NO_MITSHM")}
    base_env["QT_QPA_PLATFORM"] = "xcb"
    programs = []
    options.pelorins = []
    options.switch_times = []
    try:
        if "pelorin" in wanted:
            for label, (folder, env) in builds.items():
                for zoom in zooms:
                    name = f"{label or 'pelorin'} {zoom}x"
                    pelorin = Program(
                        name, os.path.join(folder, "pelorin"), scratch, base_env,
                        extras=[os.path.join(folder, extra)
                                for extra in ("qelpin.mes", "qelpin.wav", "pelorin-play",
                                               "pelorin-sound.so")],
                        args=options.pelorin_arg, env=dict(pelorin_env, **env),
                        first_frame=True, is_pelorin=True, sound=options.sound)
                    set_zoom(pelorin, zoom)
                    programs.append(pelorin)
                    options.pelorins.append(name)
        if "bare" in wanted:
            programs.append(Program("bare", os.path.join(build, "pelorin_bare_window"), scratch,
                                    base_env, env=qt_env, sizes={(WIDTH, HEIGHT)},
                                    first_frame=True))
        for name, on_root, settle_seconds in (("oneko", False, ONEKO_SETTLE_SECONDS),
                                              ("xfishtank", True, SETTLE_SECONDS)):
            if name not in wanted:
                continue
            path = shutil.which(name) or shutil.which(name, path="/usr/games")
            if path is None:
                print(f"{name} is not installed: no {name} row (Debian package {name})")
                continue
            programs.append(Program(name, path, scratch, base_env, copy=False, on_root=on_root,
                                    settle_seconds=settle_seconds))
        for program in programs:
            extra = f", sound server pid {program.sound.process.pid}" if program.sound else ""
            print(f"{program.name}: Xvfb on {program.server.name}{extra}")
        print(f"scratch folder {scratch}", flush=True)

        # One unmeasured start each fills the page cache and the font caches;
        # then the Qt windows take turns, for the first-frame figures.
        timed = [p for p in programs if p.first_frame]
        starts = {p.name: [] for p in timed}
        for program in timed:
            measure_start_up(program, [])
        for _ in range(options.starts):
            for program in timed:
                measure_start_up(program, starts[program.name])
        print(f"start-ups done; idle spans of {options.seconds:.0f} s follow, "
              f"{'one at a time' if options.one_at_a_time else 'side by side'}", flush=True)

        # Each program idles on its own display at the same time: CPU time is
        # counted per process, and the spans cost the machine next to nothing.
        results, failures = {}, []
        options.loads = [("the spans' start", os.getloadavg()[0])]

        def run(program):
            try:
                if program.is_pelorin:
                    results[program.name] = measure_pelorin(
                        program, options.seconds, options.frame_seconds, options.bite_timeout)
                else:
                    results[program.name] = measure_idle(program, options.seconds,
                                                         options.frame_seconds)
            except Exception as failure:  # reported with the others once all are done
                failures.append(f"{program.name}: {failure}")

        if options.one_at_a_time:
            for program in programs:
                run(program)
        else:
            threads = [threading.Thread(target=run, args=(program,)) for program in programs]
            for thread in threads:
                thread.start()
            for thread in threads:
                thread.join()
        if failures:
            raise RuntimeError("; ".join(failures))
        options.loads.append(("their end", os.getloadavg()[0]))
        # The switch runs the --build's own pelorin, once the spans are over.
        switcher = next((p for p in programs if p.is_pelorin), None)
        if switcher is not None and options.switches > 0:
            # The spans' figures stand without it.
            try:
                options.switch_times = [measure_switch(switcher)
                                        for _ in range(options.switches)]
            except (RuntimeError, OSError, xerror.XError) as failure:
                print(f"the switch to 4x could not be timed: {failure}")
        spans = [span for program in programs for span in results[program.name]]
        print_table(spans, starts, options.seconds, options)
        for program in programs:
            if program.is_pelorin and os.path.exists(os.path.join(program.folder, "qelpin.dat")):
                print(f"(a catch log was written in {program.name}'s folder during idle play)")
    except RuntimeError as failure:
        for program in programs:
            if os.path.exists(program.log):
                sys.stderr.write(open(program.log, errors="replace").read()[-2000:])
        sys.exit(f"measure.py: {failure}")
    finally:
        for program in programs:
            program.close()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
