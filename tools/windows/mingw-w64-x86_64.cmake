# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (posix threads),
# against the Qt and GoogleTest that tools/windows/build-qt.sh and
# build-gtest.sh leave in the Windows cache.
#
#   cmake -S . -B build-win -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=tools/windows/mingw-w64-x86_64.cmake
#
# The cache is found the same way the scripts find it: PELORIN_WINDOWS_CACHE,
# else $XDG_CACHE_HOME/pelorin-windows, else ~/.cache/pelorin-windows.  It is
# read from the environment because CMake re-reads this file for every
# try_compile, where cache variables set on the command line are not seen.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_pelorin_triple x86_64-w64-mingw32)
# The -posix variants, not the plain names: only they have std::thread and
# friends, which Qt needs, and the plain names follow whatever the
# alternatives point at.
set(CMAKE_C_COMPILER   ${_pelorin_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_pelorin_triple}-g++-posix)
set(CMAKE_RC_COMPILER  ${_pelorin_triple}-windres)

if(DEFINED ENV{PELORIN_WINDOWS_CACHE} AND NOT "$ENV{PELORIN_WINDOWS_CACHE}" STREQUAL "")
  set(_pelorin_cache "$ENV{PELORIN_WINDOWS_CACHE}")
elseif(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(_pelorin_cache "$ENV{XDG_CACHE_HOME}/pelorin-windows")
else()
  set(_pelorin_cache "$ENV{HOME}/.cache/pelorin-windows")
endif()
set(PELORIN_WINDOWS_QT_PREFIX    "${_pelorin_cache}/qt-6.4.2-mingw64")
set(PELORIN_WINDOWS_GTEST_PREFIX "${_pelorin_cache}/googletest-mingw64")

set(CMAKE_FIND_ROOT_PATH
  /usr/${_pelorin_triple}
  ${PELORIN_WINDOWS_QT_PREFIX}
  ${PELORIN_WINDOWS_GTEST_PREFIX})

# Programs run on the build machine; headers, libraries and packages come
# from the Windows roots only, so nothing of the host's Linux Qt leaks in.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A cross-built Qt runs moc, rcc and uic from a Qt of the same version built
# for the build machine: Debian's own (qt6-base-dev).
if(NOT DEFINED QT_HOST_PATH)
  set(QT_HOST_PATH /usr CACHE PATH "Qt for the build machine, whose moc/rcc/uic run")
endif()
if(NOT DEFINED QT_HOST_PATH_CMAKE_DIR)
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH
      "Where the build machine's Qt keeps its CMake packages")
endif()

# The test programs run under Wine through wine-run.sh, which finds the DLLs
# by itself and installs Wine when it is missing. Only ctest runs them (the
# unit tests list theirs when it starts): nothing runs at build time, so the
# build and the packages need no Wine.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
endif()
