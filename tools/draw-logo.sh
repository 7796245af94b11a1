#!/usr/bin/env bash
# Draws the Lumora mark (a speech bubble carrying a spark, white on #5967e8) and derives every
# icon from it: the interface logo, the packaging icons, the hicolor theme icons and the raw
# 32x32 RGBA window icon. Run by hand after changing the artwork; the results are committed.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
ICONS="$ROOT/host/icons"
BRAND='#5967e8'
ID='com.kavel.interviewassistant.desktop'
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# 1024x1024: rounded brand square, white bubble with a tail, a four-pointed spark cut out of it.
convert -size 1024x1024 xc:none \
  -fill "$BRAND" -draw 'roundrectangle 64,64 959,959 208,208' \
  -fill white -draw 'roundrectangle 232,248 792,688 150,150' \
  -fill white -draw 'polygon 330,640 470,688 300,820' \
  -fill "$BRAND" -draw 'path "M 512,318 C 530,420 560,450 662,468 C 560,486 530,516 512,618 C 494,516 464,486 362,468 C 464,450 494,420 512,318 Z"' \
  -fill "$BRAND" -draw 'path "M 668,300 C 674,334 684,344 718,350 C 684,356 674,366 668,400 C 662,366 652,356 618,350 C 652,344 662,334 668,300 Z"' \
  -strip "PNG32:$WORK/logo.png"

mkdir -p "$ROOT/ui/shell/assets"
cp "$WORK/logo.png" "$ROOT/ui/shell/assets/logo.png"

resize() { convert "$WORK/logo.png" -filter Lanczos -resize "$1x$1" -strip "PNG32:$2"; }
mkdir -p "$ICONS"
resize 512 "$ICONS/icon.png"
resize 32 "$ICONS/32x32.png"
resize 128 "$ICONS/128x128.png"
resize 256 "$ICONS/128x128@2x.png"
convert "$WORK/logo.png" -filter Lanczos -define icon:auto-resize=256,64,48,32,24,16 "$ICONS/icon.ico"

# Apple icon container: 'icns', total length, then (type, length, PNG) entries, big-endian.
for size in 128 256 512 1024; do resize "$size" "$WORK/icns-$size.png"; done
python3 - "$WORK" "$ICONS/icon.icns" <<'PY'
import struct, sys
work, out = sys.argv[1], sys.argv[2]
chunks = b''
for kind, size in ((b'ic07', 128), (b'ic08', 256), (b'ic09', 512), (b'ic10', 1024)):
    data = open(f'{work}/icns-{size}.png', 'rb').read()
    chunks += kind + struct.pack('>I', len(data) + 8) + data
open(out, 'wb').write(b'icns' + struct.pack('>I', len(chunks) + 8) + chunks)
PY

for size in 16 24 32 48 64 128 256 512; do
  mkdir -p "$ICONS/hicolor/${size}x${size}/apps"
  resize "$size" "$ICONS/hicolor/${size}x${size}/apps/$ID.png"
done

# The window icon is stored in the executable as 32x32 raw RGBA, fully opaque (4096 bytes).
convert "$WORK/logo.png" -filter Lanczos -resize 32x32 -background "$BRAND" -alpha remove -alpha on \
  -depth 8 "RGBA:$ICONS/window-icon-32.rgba"
test "$(stat -c %s "$ICONS/window-icon-32.rgba")" = 4096
