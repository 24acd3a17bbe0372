#!/usr/bin/env bash
# Set up, build and start Zolt, or run its test suite.
#   bash build.sh            install what is missing, build, start Zolt
#   bash build.sh test       install what is missing, build, run every test
#   bash build.sh build      install what is missing and build only
# Further arguments after "run" are passed to the program (e.g. -headless).
set -euo pipefail
cd "$(dirname "$0")"
mode="${1:-run}"
[ $# -gt 0 ] && shift

# Debian packages: compiler and build tools, libraries, the sources of the
# default data (ECO file, opening book), and the reference engines and tools
# that the tests and benchmarks compare against.
packages=(
  g++ cmake make pkg-config python3
  libpng-dev libsdl2-dev libfreetype-dev libgtest-dev libgmock-dev
  fonts-dejavu-core
  pgn-extract gnuchess-book polyglot
  stockfish fairymax xvfb xauth xdotool parallel
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

jobs="$(nproc 2>/dev/null || echo 2)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
bash tools/make_data.sh build "$PWD"

case "$mode" in
  run)
    exec ./build/zolt "$@"
    ;;
  test)
    # the thread-sanitizer build of the program, for the test of searches
    # with several threads
    cmake -S . -B build-tsan -DZOLT_TSAN=ON -DZOLT_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build-tsan -j "$jobs" --target zolt
    ctest --test-dir build --output-on-failure -j "$jobs" --timeout 1200
    ;;
  build)
    ;;
  *)
    echo "usage: bash build.sh [run|test|build] [program options]" >&2
    exit 2
    ;;
esac
