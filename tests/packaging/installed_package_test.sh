#!/usr/bin/env bash
# The station's Debian package as a technician meets it: made by scripts/package.sh, checked by
# lintian and the AppStream and desktop-entry validators, installed with apt-get, used from the
# installed files only (--version, verify and export on a database made for the test), then
# purged: nothing of it may be left outside the user's own data.
# Needs root (or sudo without a password): it installs into this machine and removes it again.
set -euo pipefail
cd "$(dirname "$0")/../.."

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo -n)
fail() { echo "ECHEC: $*" >&2; exit 1; }

if dpkg-query -W -f='${Status}' tarvelo 2>/dev/null | grep -q "install ok installed"; then
  fail "tarvelo est deja installe sur cette machine; le test ne le remplace pas"
fi

scripts/package.sh
version=$(sed -n 's/^project(Tarvelo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
packages=$PWD/build/package/packages
deb=$packages/tarvelo_${version}_amd64.deb
tools_deb=$packages/tarvelo-outils_${version}_amd64.deb
[ -f "$deb" ] || fail "paquet absent: $deb"
[ -f "$tools_deb" ] || fail "paquet absent: $tools_deb"

work=$(mktemp -d)
trap 'rm -rf "$work"; "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq tarvelo >/dev/null 2>&1 || true' EXIT

echo "== lintian"
lintian --fail-on error --suppress-tags-from-file tests/packaging/lintian-accepted "$deb" "$tools_deb" \
  | tee "$work/lintian.txt"

echo "== contenu"
dpkg-deb -c "$deb" | awk '{print $6}' > "$work/contents.txt"
for expected in ./usr/bin/tarvelo ./usr/lib/x86_64-linux-gnu/tarvelo/libtarvelo-app.so \
    ./usr/share/applications/tarvelo.desktop ./usr/share/metainfo/io.tarvelo.Tarvelo.metainfo.xml \
    ./usr/share/man/man1/tarvelo.1.gz ./usr/share/doc/tarvelo/copyright \
    ./usr/share/icons/hicolor/scalable/apps/tarvelo.svg; do
  grep -qx "$expected" "$work/contents.txt" || fail "$expected manque dans le paquet"
done
if grep -E 'scale-sim|dev-backend' "$work/contents.txt"; then
  fail "les outils de developpement sont dans le paquet de la station"
fi
# Listed to a file first: grep -q leaves at the first match, and dpkg-deb, cut off, would fail the pipe.
dpkg-deb -c "$tools_deb" | awk '{print $6}' > "$work/tools_contents.txt"
grep -qx './usr/bin/tarvelo-scale-sim' "$work/tools_contents.txt" || fail "le simulateur manque a tarvelo-outils"

dpkg-deb -x "$deb" "$work/root"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/io.tarvelo.Tarvelo.metainfo.xml"
desktop-file-validate "$work/root/usr/share/applications/tarvelo.desktop"

echo "== installation"
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" </dev/null
dpkg -L tarvelo > "$work/installed.txt"

printed=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM /usr/bin/tarvelo --version)
echo "$printed"
grep -q "$version" <<<"$printed" || fail "tarvelo --version ne donne pas $version: $printed"

# A station's history for the installed program (the generator belongs to the build, not the package).
build/package/tools/history-generator/tarvelo-generate-history "$work/tarvelo.db" 200 --journal >/dev/null
env -u DISPLAY -u QT_QPA_PLATFORM HOME="$work" /usr/bin/tarvelo verify --database "$work/tarvelo.db" \
  || fail "tarvelo verify a echoue sur une base intacte"
env -u DISPLAY -u QT_QPA_PLATFORM HOME="$work" /usr/bin/tarvelo export --format csv --output "$work/pesees.csv" \
  --database "$work/tarvelo.db" || fail "tarvelo export csv a echoue"
[ "$(wc -l <"$work/pesees.csv")" -gt 200 ] || fail "l'export csv ne contient pas les 200 pesees"
env -u DISPLAY -u QT_QPA_PLATFORM HOME="$work" /usr/bin/tarvelo export --format pdf --output "$work/pesees.pdf" \
  --database "$work/tarvelo.db" || fail "tarvelo export pdf a echoue"
pdfinfo "$work/pesees.pdf" >/dev/null || fail "l'export pdf n'est pas un PDF"

echo "== suppression"
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq tarvelo </dev/null >/dev/null
if dpkg-query -W -f='${Status}' tarvelo 2>/dev/null | grep -q "installed"; then
  fail "tarvelo est encore connu de dpkg apres la purge"
fi
left=0
while IFS= read -r path; do
  # Shared folders (/usr, /usr/share/man...) stay; every file and every folder of our own goes.
  if [ -e "$path" ] && { [ ! -d "$path" ] || [[ "$path" == */tarvelo ]]; }; then
    echo "reste apres la purge: $path" >&2
    left=1
  fi
done <"$work/installed.txt"
[ "$left" -eq 0 ] || fail "des fichiers du paquet restent apres la purge"
[ -f "$work/tarvelo.db" ] || fail "la base de l'utilisateur a disparu"
echo "installed package: 1 passed, 0 failed"
