#!/usr/bin/env bash
# Builds the Debian package from a configured build tree, unpacks it into a scratch root and
# checks the installed layout and the desktop metadata validators.
set -euo pipefail
build_dir="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

(cd "$build_dir" && cpack -G DEB -B "$work/out" >/dev/null)
deb="$(find "$work/out" -maxdepth 1 -name 'lumora_*.deb' | head -n1)"
[ -n "$deb" ] || { echo "no package was built"; exit 1; }
root="$work/root"
dpkg -x "$deb" "$root"

fail=0
expect() { [ -e "$root/$1" ] || { echo "missing in package: $1"; fail=1; }; }
app=com.kavel.interviewassistant.desktop
expect usr/bin/lumora
expect usr/bin/lumora-service
expect "usr/share/applications/$app.desktop"
expect "usr/share/metainfo/$app.metainfo.xml"
expect usr/lib/systemd/user/lumora-service.service
expect usr/lib/lumora/web-extensions/lumora-page-extension.so
for size in 16x16 32x32 48x48 64x64 128x128 256x256 512x512; do
  expect "usr/share/icons/hicolor/$size/apps/$app.png"
done
[ -x "$root/usr/bin/lumora" ] || { echo "lumora is not executable"; fail=1; }

desktop-file-validate "$root/usr/share/applications/$app.desktop" || fail=1
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/$app.metainfo.xml" || fail=1

# The package must not claim the user's data directory.
if dpkg-deb -c "$deb" | grep -q 'lumora-service/'; then echo "package ships user data paths"; fail=1; fi
dpkg-deb -f "$deb" Package Version Depends
exit $fail
