#!/usr/bin/env bash
# Writes the licences that go with the Windows packages into FOLDER, as text
# files with CR LF line ends for Notepad:
#
#   licences.sh FOLDER
#
#   FOLDER/LICENSE.txt             Pelorin's own (MIT)
#   FOLDER/licenses/README.txt     what each shipped file is, under which
#                                  licence, and where its source is
#   FOLDER/licenses/*.txt          the licence texts and copyright files named
#                                  there: Pelorin's (with the fonts drawn into
#                                  its pictures), Qt's, the LGPL and the GPL,
#                                  and those of mingw-w64's runtime DLLs
#
# The texts come from this machine's Debian packages, the ones the shipped
# files were built from or with: Qt's copyright from libqt6core6 (the same
# qt6-base source the Windows Qt is built from), the runtime DLLs' from the
# mingw-w64 packages that hold them.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

(($# == 1)) || die "usage: $0 FOLDER"
dest="$1"
source_dir="$(cd "$PELORIN_WINDOWS_TOOLS/../.." && pwd)"
version="$(sed -n 's/^project(Pelorin VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")"
homepage="$(sed -n 's/^set(PELORIN_HOMEPAGE "\(.*\)")$/\1/p' "$source_dir/CMakeLists.txt")"
[[ -n "$version" && -n "$homepage" ]] || die "no version or homepage in $source_dir/CMakeLists.txt"
mkdir -p "$dest/licenses"

text() {  # SOURCE TARGET: the text with CR LF line ends
  [[ -f "$1" ]] || die "no $1"
  sed 's/\r*$/\r/' "$1" >"$dest/$2"
}
package_of() {  # FILE: the Debian package that holds it
  dpkg -S "$(readlink -f "$1")" | sed -n '1s/: .*//p'
}
source_of() {  # PACKAGE: its source package and version
  dpkg-query -W -f='${source:Package} ${source:Version}' "$1"
}

qt_stamp="$PELORIN_WINDOWS_QT_PREFIX/.pelorin-windows-stamp"
[[ -f "$qt_stamp" ]] || die "no finished Qt in $PELORIN_WINDOWS_QT_PREFIX; run build-qt.sh first"
qt_options="$(sed 's/^[^;]*;[^;]*; //' "$qt_stamp")"
qt_record="$PELORIN_WINDOWS_QT_PREFIX/pelorin-qt-source.txt"
if [[ -f "$qt_record" ]]; then
  qt_source="$(sed -n 's/^Version: //p' "$qt_record")"
  qt_files="$(sed -n 's/^ \([0-9a-f]*\) [0-9]* \(.*\)$/      \2\n        SHA-256 \1/p' "$qt_record")"
else
  # A Qt built before build-qt.sh kept its record: its source is the one of
  # the build machine's own Qt, whose moc and rcc it was built with.
  qt_source="$(dpkg-query -W -f='${source:Version}' qt6-base-dev)"
  qt_files="      qt6-base_$qt_source.dsc and the tarballs it names"
fi
[[ -n "$qt_source" ]] || die "cannot tell which qt6-base source the Windows Qt was built from"
qt_snapshot="https://snapshot.debian.org/package/qt6-base/${qt_source//+/%2B}/"

cxx=x86_64-w64-mingw32-g++-posix
gcc_dll="$($cxx -print-file-name=libstdc++-6.dll)"
pthread_dll="$($cxx -print-file-name=libwinpthread-1.dll)"
gcc_package="$(package_of "$gcc_dll")"
pthread_package="$(package_of "$pthread_dll")"
[[ -n "$gcc_package" && -n "$pthread_package" ]] || die "cannot tell which packages hold mingw-w64's runtime DLLs"
read -r gcc_source gcc_source_version <<<"$(source_of "$gcc_package")"
gcc_version="$(dpkg-query -W -f='${Version}' "$gcc_package")"
read -r pthread_source pthread_source_version <<<"$(source_of "$pthread_package")"

text "$source_dir/LICENSE" LICENSE.txt
text "$source_dir/packaging/debian/copyright" licenses/Pelorin-copyright.txt
text "$source_dir/assets/FONTS.md" licenses/FONTS.txt
text /usr/share/common-licenses/LGPL-3 licenses/LGPL-3.txt
text /usr/share/common-licenses/GPL-3 licenses/GPL-3.txt
text /usr/share/doc/libqt6core6/copyright licenses/Qt-copyright.txt
text /usr/share/doc/qt6-translations-l10n/copyright licenses/Qt-translations-copyright.txt
text "/usr/share/doc/$gcc_package/copyright" licenses/GCC-runtime-copyright.txt
text "/usr/share/doc/$pthread_package/copyright" licenses/mingw-w64-copyright.txt

cat >"$dest/licenses/README.txt.lf" <<EOF
Pelorin $version for Windows: what it is made of, and under which licences
=======================================================================

Pelorin
  pelorin.exe, pelorin-sim.exe, pelorin-sound.dll, qelpin.mes, qelpin.wav
  Copyright (c) 2026 the Pelorin developers, under the MIT licence:
  LICENSE.txt. Its source is at $homepage.
  The letters in its pictures are drawn with two fonts, which keep their
  own licences: Misaki Gothic (free to use, copy and distribute) and Noto
  Sans CJK JP (SIL Open Font License 1.1). FONTS.txt tells how they were
  used; Pelorin-copyright.txt gives every licence in full. No font file is
  included.

Qt $(sed 's/^qtbase \([^;]*\);.*/\1/' "$qt_stamp")
  Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll, platforms\\qwindows.dll,
  styles\\qwindowsvistastyle.dll
  Copyright (C) The Qt Company Ltd. and other contributors, under the GNU
  Lesser General Public License version 3 (LGPL-3.txt), which adds to the
  GNU General Public License version 3 (GPL-3.txt). Qt-copyright.txt names
  Qt's authors and the licences of its parts, as Debian records them for
  this source.
  Source: Debian's qt6-base source package, version $qt_source, with
  Debian's patches applied:
      $qt_snapshot
$qt_files
  (on Debian: apt-get source qt6-base=$qt_source). It was built with the
  script tools/windows/build-qt.sh of Pelorin's source, with the MinGW-w64
  compiler of Debian 12 and these options:
$(tr ' ' '\n' <<<"$qt_options" | sed 's/^/      /')
  Pelorin uses Qt's DLLs as they are; you may put a build of Qt 6.4 of your
  own in their place.

Qt's translations
  translations\\qtbase_ja.qm
  Qt's own texts (its dialogs' buttons) in Japanese, Copyright (C) The Qt
  Company Ltd., under the GNU General Public License version 3 (GPL-3.txt)
  with The Qt Company GPL Exception 1.0, as Debian records them in
  Qt-translations-copyright.txt. The file is the one of Debian's package
  qt6-translations-l10n, version $(dpkg-query -W -f='${Version}' qt6-translations-l10n), as it is.
  Source: Debian's $(dpkg-query -W -f='${source:Package}' qt6-translations-l10n) source package, version $(dpkg-query -W -f='${source:Version}' qt6-translations-l10n)
  (on Debian: apt-get source $(dpkg-query -W -f='${source:Package}=${source:Version}' qt6-translations-l10n)).
  Pelorin's own Japanese texts are compiled into pelorin.exe.

GCC's runtime libraries
  libstdc++-6.dll, libgcc_s_seh-1.dll
  Under the GNU General Public License version 3 (GPL-3.txt) with the GCC
  Runtime Library Exception version 3.1, which lets programs compiled with
  GCC ship them under terms of their own. Both texts, and the copyright of
  the rest of GCC, are in GCC-runtime-copyright.txt (Debian's package
  $gcc_package, version $gcc_version).
  Source: Debian's $gcc_source source package, version $gcc_source_version,
  which builds them from the GCC sources of Debian's package gcc-${gcc_version%%.*}-source.

MinGW-w64's POSIX threads library (winpthreads)
  libwinpthread-1.dll
  Copyright (c) 2011-2016 the mingw-w64 project, under the MIT licence
  ("expat"), and Copyright (c) 2010 Lockless Inc. for its pthread.h, under
  a BSD licence: mingw-w64-copyright.txt (Debian's package
  $pthread_package), whose "winpthreads" entries apply.
  Source: Debian's $pthread_source source package, version
  $pthread_source_version.
EOF
text "$dest/licenses/README.txt.lf" licenses/README.txt
rm "$dest/licenses/README.txt.lf"
