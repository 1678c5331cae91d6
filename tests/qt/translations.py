"""The window's translations are whole and current.

    translations.py LUPDATE SOURCE_DIR WORK_DIR

Every message of translations/*.ts has its translation, none left unfinished
or kept for a text the code no longer has; each translation keeps its
source's place markers (%1, %2, ...) and, where the source has one, a
shortcut letter (&); and lupdate, run over the window's code as the build's
update_translations target runs it, finds no text that the file lacks.
"""

import re
import shutil
import subprocess
import sys
from pathlib import Path
from xml.etree import ElementTree

MARKERS = re.compile(r"%\d+")


def messages(ts_file):
    """(context, source) -> (translation, its type) of every message."""
    found = {}
    for context in ElementTree.parse(ts_file).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            found[(name, message.findtext("source"))] = (translation.text or "", translation.get("type"))
    return found


def problems_of(ts_file):
    problems = []
    for (context, source), (translation, kind) in sorted(messages(ts_file).items()):
        where = f"{ts_file.name}: {context}: {source!r}"
        if kind in ("unfinished", "vanished", "obsolete"):
            problems.append(f"{where} is {kind}")
        elif not translation.strip():
            problems.append(f"{where} has no translation")
        elif sorted(MARKERS.findall(source)) != sorted(MARKERS.findall(translation)):
            problems.append(f"{where}: its translation {translation!r} has other place markers")
        elif ("&" in source.replace("&&", "")) != ("&" in translation.replace("&&", "")):
            problems.append(f"{where}: its translation {translation!r} has no shortcut letter, or one too many")
    return problems


def main(lupdate, source_dir, work):
    source_dir, work = Path(source_dir), Path(work)
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    problems = []
    ts_files = sorted((source_dir / "translations").glob("*.ts"))
    if not ts_files:
        print(f"FAIL no .ts file in {source_dir / 'translations'}")
        return 1
    for ts_file in ts_files:
        problems += problems_of(ts_file)
        fresh = work / ts_file.name
        shutil.copy(ts_file, fresh)
        run = subprocess.run([lupdate, "-no-obsolete", "-locations", "none", str(source_dir / "front" / "qt"),
                              "-ts", str(fresh)], capture_output=True, text=True)
        if run.returncode != 0:
            problems.append(f"lupdate failed: {run.stderr.strip()}")
            continue
        kept, now = set(messages(ts_file)), set(messages(fresh))
        for context, source in sorted(now - kept):
            problems.append(f"{ts_file.name}: lacks {context}: {source!r}, which the code has")
        for context, source in sorted(kept - now):
            problems.append(f"{ts_file.name}: holds {context}: {source!r}, which the code no longer has")
    for problem in problems:
        print(f"FAIL {problem}")
    if problems:
        print("run: cmake --build BUILD --target update_translations, translate, and commit the .ts")
        return 1
    count = sum(len(messages(ts_file)) for ts_file in ts_files)
    print(f"all {count} messages of {len(ts_files)} translation(s) are translated and current")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
