#!/usr/bin/env bash
# Installs the Debian packages Vellmor needs (only the missing ones), then
# configures and builds one of the build trees.
#   scripts/setup.sh game      - Release build of the game, its data and the data tools
#   scripts/setup.sh ci        - Release build with tests and benchmarks, warnings as errors
#   scripts/setup.sh sanitize  - clang build with the address and undefined-behaviour
#                                sanitizers: the tests and the fuzz targets, warnings as errors
#   scripts/setup.sh web       - the game as WebAssembly for a web page (build/web/), with
#                                Chromium and Python's websocket client for its tests
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
flavour=${1:?usage: scripts/setup.sh game|ci|sanitize|web}

packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev)
# The tests and benchmarks' libraries only where they are built.
if [ "$flavour" != game ]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev)
fi
# clang with libFuzzer and the sanitizer runtimes, and llvm-symbolizer for
# readable reports.
# clang-format checks the sources' layout in the test command; the window
# tests run the real window on a virtual X server (Xvfb), type and click with
# xdotool, take screenshots with xwd and look at them with Python; the
# install test checks the desktop entry, the AppStream data and the man page
# with their own tools and builds the Debian package (dpkg-shlibdeps); xprop
# reads the window's class and icon, setxkbmap switches keyboard layouts.
if [ "$flavour" = ci ]; then
  packages+=(clang-format xvfb xauth xdotool x11-apps x11-utils x11-xkb-utils python3
             desktop-file-utils appstream man-db dpkg-dev)
fi
if [ "$flavour" = sanitize ]; then
  packages+=(clang libclang-rt-14-dev llvm-14)
fi
# The web build: emscripten's compiler (its optimiser runs on Node.js), the
# game's data tools built natively, and headless Chromium, driven over its
# DevTools protocol from Python, for the tests.
if [ "$flavour" = web ]; then
  packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev emscripten nodejs chromium python3)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "setup: need root or sudo to install ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  # Exit code 3: the packages could not be installed (the test command tells
  # that apart from a build that fails).
  "${sudo[@]}" apt-get update -q || { echo "setup: apt-get update failed" >&2; exit 3; }
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" ||
    { echo "setup: could not install ${missing[*]}" >&2; exit 3; }
fi

jobs=$(nproc 2>/dev/null || echo 2)
case "$flavour" in
  game)
    # The game, its data, its icons and the data tools (build/game/tools/).
    cmake -S "$here" -B "$here/build/game" -DCMAKE_BUILD_TYPE=Release \
          -DVELLMOR_TESTS=OFF -DVELLMOR_BENCH=OFF
    cmake --build "$here/build/game" --parallel "$jobs"
    ;;
  ci)
    cmake -S "$here" -B "$here/build/ci" -DCMAKE_BUILD_TYPE=Release \
          -DVELLMOR_TESTS=ON -DVELLMOR_BENCH=ON -DVELLMOR_WERROR=ON
    cmake --build "$here/build/ci" --parallel "$jobs"
    ;;
  sanitize)
    # -O1 keeps the sanitized tests and the fuzzers quick without a long build;
    # no NDEBUG, so every assertion stays in.
    CC=clang CXX=clang++ cmake -S "$here" -B "$here/build/sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
          -DVELLMOR_TESTS=ON -DVELLMOR_BENCH=OFF -DVELLMOR_WERROR=ON \
          -DVELLMOR_SANITIZE=ON -DVELLMOR_FUZZ=ON
    cmake --build "$here/build/sanitize" --parallel "$jobs"
    ;;
  web)
    # The data files and the page's icons come from a native build:
    # VELLMOR_WEB_DATA names one's data folder and VELLMOR_WEB_ICONS its
    # web-icons folder, or build/game makes what is not named.
    data=${VELLMOR_WEB_DATA:-}
    icons=${VELLMOR_WEB_ICONS:-}
    native=()
    [ -n "$data" ] || native+=(vellmor_data)
    [ -n "$icons" ] || native+=(vellmor_web_icons)
    if ((${#native[@]})); then
      cmake -S "$here" -B "$here/build/game" -DCMAKE_BUILD_TYPE=Release -DVELLMOR_TESTS=OFF -DVELLMOR_BENCH=OFF
      cmake --build "$here/build/game" --parallel "$jobs" --target "${native[@]}"
      data=${data:-$here/build/game/data}
      icons=${icons:-$here/build/game/web-icons}
    fi
    # emcc's optimiser (on Node.js) finds its modules only with this.
    export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
    emcmake cmake -S "$here" -B "$here/build/web-cmake" -DCMAKE_BUILD_TYPE=Release \
          -DVELLMOR_TESTS=OFF -DVELLMOR_BENCH=OFF -DVELLMOR_LTO=OFF -DVELLMOR_WERROR=ON \
          -DVELLMOR_WEB_DATA="$data" -DVELLMOR_WEB_ICONS="$icons" -DVELLMOR_WEB_OUT="$here/build/web"
    cmake --build "$here/build/web-cmake" --parallel "$jobs"
    ;;
  *) echo "setup: unknown build '$flavour' (game, ci, sanitize or web)" >&2; exit 2 ;;
esac
