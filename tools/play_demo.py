#!/usr/bin/python3
"""Plays one fight in the scenario runner, as a patient player would, and
writes the frames as an animated picture for the README.

    /usr/bin/python3 tools/play_demo.py build/pelorin-sim docs/play.gif

It waits for a bite, hooks the coelacanth, pulls whenever the line stands at or
right of its resting place, and keeps going until the card has been shown.
The runner's shots leave the fishing line out, so it is drawn here from the
state line, in black, as the window draws it.
"""

import subprocess
import sys
import tempfile
from pathlib import Path

from PIL import Image, ImageDraw

SCALE = 2
FRAME_MS = 100


class Sim:
    def __init__(self, sim, folder):
        self.process = subprocess.Popen(
            [sim, "--folder", folder, "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            text=True, encoding="utf-8", bufsize=1)

    def send(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()

    def state(self):
        self.send("print state")
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError("the scenario runner stopped")
            if line.startswith("state "):
                return dict(word.split("=", 1) for word in line.split()[1:])

    def close(self):
        self.process.stdin.close()
        self.process.wait()


def frame(shot, state):
    image = Image.open(shot).convert("RGB")
    if state["line"] != "hidden":
        x1, y1, x2, y2 = (float(v) for v in state["line"].split(","))
        ImageDraw.Draw(image).line([(x1, y1), (x2, y2)], fill=(0, 0, 0), width=1)
    return image.resize((image.width * SCALE, image.height * SCALE), Image.NEAREST)


def play(sim_path, out_path):
    with tempfile.TemporaryDirectory() as work:
        folder = Path(work)
        data = Path(sim_path).resolve().parent
        (folder / "qelpin.mes").write_bytes((data / "qelpin.mes").read_bytes())
        sim = Sim(sim_path, str(folder))
        sim.send("clock 2026-12-20 10:00:00")
        sim.send("seed 4")
        # The first Idle step bites after five ticks.
        sim.send("draws 0.1 0.03")
        frames = []
        shown_card = False
        for tick in range(2000):
            sim.send("run 100")
            state = sim.state()
            shot = folder / f"frame{tick:04d}.png"
            sim.send(f"shot {shot}")
            state_after_shot = sim.state()
            frames.append(frame(shot, state_after_shot))
            shown = state["shown"]
            fighting = int(state["fight"]) in (1, 2, 3)
            if shown == "Bite":
                # Hook the coelacanth: a strong fish fights over three levels
                # and throws her off the stool when it is landed.
                sim.send("draws 0.82")
                sim.send("click 100 60")
            elif fighting and int(state["tension"]) >= 1:
                sim.send("click 100 60")
            if shown == "FishCard":
                shown_card = True
            if shown_card and shown == "Idle":
                break
        sim.close()
    frames[0].save(out_path, save_all=True, append_images=frames[1:], duration=FRAME_MS, loop=0,
                   optimize=False)
    print(f"{out_path}: {len(frames)} frames")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print("usage: play_demo.py PELORIN_SIM OUT.gif", file=sys.stderr)
        sys.exit(2)
    play(sys.argv[1], sys.argv[2])
