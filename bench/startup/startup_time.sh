#!/usr/bin/env bash
# Start-up time of the real program: on a private Xvfb display and a brand-new HOME (so the first
# start shows the set-up screen), the time from launch until the main window "Tarvelo" is mapped.
# The reference is an empty Qt Widgets window measured the same way in the same run.
#   bench/startup/startup_time.sh [runs]     (default 10 runs of each, median reported)
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-10}
build=build/release
scripts/setup.sh --build-dir "$build" -DCMAKE_BUILD_TYPE=Release -DTARVELO_BUILD_TESTS=OFF -DTARVELO_BUILD_BENCH=ON >/dev/null

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

display=:$((100 + RANDOM % 800))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=$display
until xwininfo -root >/dev/null 2>&1; do sleep 0.05; done
unset QT_QPA_PLATFORM

now_ns() { date +%s%N; }

# time_to_map TITLE COMMAND...: milliseconds from launch until a viewable window named TITLE.
time_to_map() {
  local title=$1
  shift
  local home
  home=$(mktemp -d "$work/home.XXXX")
  local start end pid
  start=$(now_ns)
  HOME=$home XDG_DATA_HOME=$home/.local/share XDG_CONFIG_HOME=$home/.config "$@" >"$home/out.log" 2>&1 &
  pid=$!
  until xwininfo -name "$title" 2>/dev/null | grep -q 'IsViewable'; do
    kill -0 "$pid" 2>/dev/null || { echo "le programme s'est arrêté; voir:" >&2; cat "$home/out.log" >&2; exit 1; }
  done
  end=$(now_ns)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo $(((end - start) / 1000000))
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : int((a[NR / 2] + a[NR / 2 + 1]) / 2)}'; }

tarvelo_times=() reference_times=()
for ((i = 0; i < runs; i++)); do
  reference_times+=("$(time_to_map "StartupReference" "$build/bench/startup/startup-reference" StartupReference)")
  # No back-end is needed to reach the set-up screen: the first check only reads the local users.
  tarvelo_times+=("$(time_to_map "Tarvelo" "$build/launcher/tarvelo" --backend-url http://127.0.0.1:9)")
done
tarvelo=$(printf '%s\n' "${tarvelo_times[@]}" | median)
reference=$(printf '%s\n' "${reference_times[@]}" | median)
echo "Fenêtre Tarvelo affichée (médiane de $runs): ${tarvelo} ms   [${tarvelo_times[*]}]"
echo "Référence, fenêtre Qt vide (médiane de $runs): ${reference} ms   [${reference_times[*]}]"
echo "Surcoût de Tarvelo: $((tarvelo - reference)) ms; objectif: moins de 400 ms."
