#!/usr/bin/env bash
# Remakes docs/screenshots/*.png from the real screens: builds (Release), starts the development
# back-end and the scale simulator on free ports with a throw-away data folder, then runs
# tarvelo-screenshots on a private Xvfb display with a brand-new HOME and a private keyring.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

work=$(mktemp -d)
backend_pid=
scale_pid=
cleanup() {
  [ -n "$backend_pid" ] && kill "$backend_pid" 2>/dev/null || true
  [ -n "$scale_pid" ] && kill "$scale_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

port_open() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
port=$((20000 + RANDOM % 20000))
while port_open "$port"; do port=$((port + 1)); done

build/release/tools/dev-backend/tarvelo-dev-backend --host 127.0.0.1 --port "$port" --data-dir "$work/backend" \
  >"$work/backend.log" 2>&1 &
backend_pid=$!
until port_open "$port"; do
  kill -0 "$backend_pid" 2>/dev/null || { cat "$work/backend.log" >&2; exit 1; }
  sleep 0.1
done

scale_port=$((port + 1))
while port_open "$scale_port"; do scale_port=$((scale_port + 1)); done
build/release/tools/scale-sim/tarvelo-scale-sim --listen "127.0.0.1:$scale_port" --mode constant --weight 1254.5 --rate 4 \
  >"$work/scale.log" 2>&1 &
scale_pid=$!
until port_open "$scale_port"; do
  kill -0 "$scale_pid" 2>/dev/null || { cat "$work/scale.log" >&2; exit 1; }
  sleep 0.1
done

mkdir -p "$work/home" docs/screenshots
env -u QT_QPA_PLATFORM HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config" \
  xvfb-run -a -s "-screen 0 1600x1000x24" \
  dbus-run-session -- scripts/with-keyring.sh \
  build/release/tools/screenshots/tarvelo-screenshots "$PWD/docs/screenshots" --backend-url "http://127.0.0.1:$port" \
  --scale-url "tcp://127.0.0.1:$scale_port"
