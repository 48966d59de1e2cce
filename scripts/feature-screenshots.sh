#!/usr/bin/env bash
# Remakes the pictures of single screens and documents (docs/screenshots/ticket_printed.png,
# notices.png, date_picker.png, about.png) without the whole tour: builds tarvelo-feature-shots in
# the given build folder (default build/test, which the tests already use) and runs it on a
# private Xvfb display with a throw-away HOME.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build/test}
cmake --build "$build_dir" --target tarvelo-feature-shots
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p docs/screenshots
env -u QT_QPA_PLATFORM HOME="$home" XDG_RUNTIME_DIR="$home" ASAN_OPTIONS=detect_leaks=0 \
  xvfb-run -a -s "-screen 0 1600x1000x24" "$build_dir/tools/feature-shots/tarvelo-feature-shots" "$PWD/docs/screenshots"
