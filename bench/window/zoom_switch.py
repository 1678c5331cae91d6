"""Times pelorin's switch from 1x to 4x when 4x is picked in its menu."""
import subprocess
import time

from Xlib import X, XK, error as xerror
from Xlib.ext import xtest

WIDTH, HEIGHT = 152, 166


def pixel(window, x, y):
    return window.get_image(x, y, 1, 1, X.ZPixmap, 0xFFFFFFFF).data[:3]


def time_switch_to_4x(connection, window, env, probe, timeout):
    """Seconds from the key press that picks 4x to the window at 4x with the
    probe's pixel showing its 1x colour; None when that does not come within
    timeout seconds."""
    before = pixel(window, *probe)
    subprocess.run(["xdotool", "mousemove", "--window", str(window.id), "100", "60",
                    "click", "3"], env=env, check=True)
    time.sleep(0.3)
    # Zoom is the menu's first item, 4x the last of its four.
    subprocess.run(["xdotool", "key", "Down", "Right", "Down", "Down", "Down"], env=env,
                   check=True)
    time.sleep(0.3)
    key = connection.keysym_to_keycode(XK.string_to_keysym("Return"))
    xtest.fake_input(connection, X.KeyPress, key)
    xtest.fake_input(connection, X.KeyRelease, key)
    connection.sync()
    started = time.monotonic()
    x, y = probe[0] * 4 + 2, probe[1] * 4 + 2
    while time.monotonic() - started < timeout:
        try:
            shape = window.get_geometry()
            if (shape.width, shape.height) == (WIDTH * 4, HEIGHT * 4) and \
                    pixel(window, x, y) == before:
                return time.monotonic() - started
        except xerror.XError:
            pass
        time.sleep(0.0005)
    return None
