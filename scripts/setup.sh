#!/usr/bin/env bash
# Installs every Debian package Tarvelo needs (only those missing) and builds it.
#   scripts/setup.sh                 install, then build Release into build/release
#   scripts/setup.sh --deps-only     install only
#   scripts/setup.sh --build-dir DIR [cmake options...]   install, then build into DIR
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  g++ cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n libgl-dev
  qcoro-qt6-dev libsqlite3-dev sqlite3 libserialport-dev qtkeychain-qt6-dev libsodium-dev
  fonts-material-design-icons-iconfont fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  gnome-keyring libsecret-tools dbus dbus-x11 xvfb x11-utils imagemagick poppler-utils
  openssl
  libssl-dev
  qt6-charts-dev libqt6opengl6-dev
  dpkg-dev lintian appstream desktop-file-utils
)

missing=()
for package in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "Installation des paquets manquants: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi

[ "${1:-}" = "--deps-only" ] && exit 0

build_dir=build/release
extra=(-DCMAKE_BUILD_TYPE=Release -DTARVELO_BUILD_TESTS=OFF)
if [ "${1:-}" = "--build-dir" ]; then
  build_dir=$2
  shift 2
  extra=("$@")
fi
cmake -S . -B "$build_dir" -G Ninja "${extra[@]}" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
