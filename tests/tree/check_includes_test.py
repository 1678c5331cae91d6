#!/usr/bin/env python3
"""The layer check itself, on a small tree of its own: each planted file is
told with its line and why, or passes, as the table says."""

import pathlib
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import check_includes  # noqa: E402

# (file, text, the problem told (or a list of them), or None)
CASES = [
    ("game/Planted.cpp", "#include <QString>\n",
     "game/Planted.cpp:1: game/ includes the Qt header <QString>; only front/qt may"),
    ("runtime/Clock.cpp", "#include <ctime>\n#include <QDateTime>\n",
     "runtime/Clock.cpp:2: runtime/ includes the Qt header <QDateTime>; only front/qt may"),
    ("front/sim/Shot.cpp", "int x;\nQImage image;\n",
     "front/sim/Shot.cpp:2: front/sim/ uses the Qt name QImage; only front/qt may"),
    ("app/Types.h", "qint64 ticks = qMax(1, 2);\n",
     ["app/Types.h:1: app/ uses the Qt name qint64; only front/qt may",
      "app/Types.h:1: app/ uses the Qt name qMax; only front/qt may"]),
    ("front/pictures/CMakeLists.txt", "# Qt6::Gui once\ntarget_link_libraries(p Qt6::Gui)\n",
     "front/pictures/CMakeLists.txt:2: front/pictures/ builds with Qt (Qt6::Gui); only front/qt may"),
    ("toolkit/Windows.cpp", "#include <windows.h>\n",
     "toolkit/Windows.cpp:1: toolkit/ includes the platform header <windows.h>; "
     "only the runtime and the front ends may"),
    ("game/Up.cpp", '#include "app/Form1.h"\n',
     'game/Up.cpp:1: game/ includes "app/Form1.h" from app/, a layer above it'),
    ("ticker/Side.cpp", '#include "game/Sheet.h"\n',
     'ticker/Side.cpp:1: ticker/ includes "game/Sheet.h" from its sibling game/'),
    # Allowed: Qt in the window, platform headers in the runtime, and Qt's
    # names in comments and texts.
    ("front/qt/Window.cpp", "#include <QWidget>\nQWidget w; Qt::WindowFlags f;\n", None),
    ("runtime/Lock.cpp", "#include <fcntl.h>\n#include <unicode/ucnv.h>\n", None),
    ("game/Quiet.cpp",
     '// QString was here\n/* QImage\n   QColor */ const char* t = "QTimer";\n'
     'auto r = R"(QObject)"; char q = \'Q\'; int QUEUE = 0;\n', None),
]


def main():
    failures = 0
    for name, text, told in CASES:
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            for layer in ("app", "game"):
                (root / layer).mkdir(exist_ok=True)
            (root / "app" / "Form1.h").write_text("")
            (root / "game" / "Sheet.h").write_text("")
            path = root / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
            found = list(check_includes.problems(root))
        wanted = told if isinstance(told, list) else [told] if told else []
        if found != wanted:
            failures += 1
            print(f"{name}: told {found}, wanted {wanted}")
    print(f"{len(CASES) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
