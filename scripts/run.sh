#!/usr/bin/env bash
# The main job: installs what is missing, builds (Release), starts the development back-end and
# the scale simulator unless they already run, makes sure a Secret Service is reachable (a private
# D-Bus session with gnome-keyring when there is none) and starts Tarvelo against the back-end.
#   scripts/run.sh [tarvelo options...]
# Environment: TARVELO_BACKEND_PORT (8787), TARVELO_SCALE_PORT (4001), TARVELO_DEV_DATA (the
# development back-end's data folder).
set -euo pipefail
cd "$(dirname "$0")/.."

backend_port=${TARVELO_BACKEND_PORT:-8787}
scale_port=${TARVELO_SCALE_PORT:-4001}
dev_data=${TARVELO_DEV_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/tarvelo-dev}
release=build/release
backend=$release/tools/dev-backend/tarvelo-dev-backend
scale_sim=$release/tools/scale-sim/tarvelo-scale-sim
app=$release/launcher/tarvelo

scripts/setup.sh

mkdir -p "$dev_data"
started=()
stop_started() {
  local pid
  for pid in "${started[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
}
trap stop_started EXIT

port_open() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# start_once NAME PORT LOG COMMAND...: starts COMMAND in the background unless PORT already
# answers, then waits (up to 15 s) until it does.
start_once() {
  local name=$1 port=$2 log=$3
  shift 3
  if port_open "$port"; then
    echo "$name: déjà en service sur 127.0.0.1:$port"
    return
  fi
  "$@" >"$log" 2>&1 &
  started+=($!)
  local tries=0
  until port_open "$port"; do
    if ! kill -0 "${started[-1]}" 2>/dev/null; then
      echo "$name n'a pas démarré; voir $log" >&2
      cat "$log" >&2
      exit 1
    fi
    ((++tries > 150)) && { echo "$name ne répond pas sur le port $port; voir $log" >&2; exit 1; }
    sleep 0.1
  done
  echo "$name: $(head -n 1 "$log")"
}

start_once "Back-end de développement" "$backend_port" "$dev_data/backend.log" \
  "$backend" --host 127.0.0.1 --port "$backend_port" --data-dir "$dev_data"
start_once "Simulateur de balance" "$scale_port" "$dev_data/scale-sim.log" \
  "$scale_sim" --listen "127.0.0.1:$scale_port" --mode scripted
echo "Balance simulée: choisir le port tcp://127.0.0.1:$scale_port dans Paramétrages > Config Com."

secret_service_reachable() {
  [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || return 1
  local names
  names=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.ListNames 2>/dev/null; \
          dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.ListActivatableNames 2>/dev/null) || return 1
  grep -q '"org.freedesktop.secrets"' <<<"$names"
}

command=("$app" --backend-url "http://127.0.0.1:$backend_port" "$@")
if secret_service_reachable; then
  "${command[@]}"
else
  echo "Aucun Secret Service joignable: session D-Bus privée avec gnome-keyring."
  dbus-run-session -- scripts/with-keyring.sh "${command[@]}"
fi
