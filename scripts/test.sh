#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs every test under a private D-Bus session with an
# unlocked keyring, on Qt's offscreen platform, with a throw-away HOME.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build/test
scripts/setup.sh --build-dir "$build_dir" -DCMAKE_BUILD_TYPE=Debug -DTARVELO_SANITIZE=ON \
  -DTARVELO_BUILD_TESTS=ON -DTARVELO_BUILD_BENCH=OFF

test_home=$(mktemp -d)
trap 'rm -rf "$test_home"' EXIT
export HOME=$test_home XDG_DATA_HOME=$test_home/.local/share XDG_CONFIG_HOME=$test_home/.config
export XDG_RUNTIME_DIR=$test_home/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

dbus-run-session -- scripts/with-keyring.sh ctest --test-dir "$build_dir" --output-on-failure -j 2 "$@"

# The Debian package is made, installed into this machine, used and purged again: only where the
# tests may install (as root, as CI runs, or with sudo needing no password), and only for a whole run.
if [ $# -eq 0 ]; then
  if [ "$(id -u)" -eq 0 ] || sudo -n true 2>/dev/null; then
    tests/packaging/installed_package_test.sh
  else
    echo "Paquet Debian non essaye: il faut root ou sudo sans mot de passe pour l'installer."
  fi
fi
