#!/usr/bin/env bash
# `cmake --install` into a temporary prefix puts every file in its standard place, and the
# validators of the desktop entry and the AppStream metadata accept them.
#
#   check_install.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null
app=org.fuselark.Fuselark
for file in bin/fuselark share/applications/$app.desktop share/metainfo/$app.metainfo.xml \
    share/man/man6/fuselark.6.gz share/doc/fuselark/copyright share/doc/fuselark/changelog.gz; do
    [ -s "$prefix/$file" ] || fail "$file was not installed"
done
[ -x "$prefix/bin/fuselark" ] || fail "bin/fuselark is not executable"
[ -s "$prefix/lib/fuselark/fuselark-png.so" ] || fail "the PNG writer's module was not installed"
if grep -q "FUSELARK_DESKTOP:BOOL=ON" "$build/CMakeCache.txt"; then
    [ -s "$prefix/lib/fuselark/fuselark-desktop.so" ] || fail "the window edition's module was not installed"
fi
"$prefix/bin/fuselark" --version | grep -qx "fuselark [0-9.]*" || fail "the installed program does not run"
# The PNG writer's module is found from the installed program: a screenshot is written.
printf 'wait 0\n' >"$prefix/start.scn"
"$prefix/bin/fuselark" --headless --quiet --script "$prefix/start.scn" --screenshot "$prefix/shot.png" ||
    fail "the installed program cannot write a screenshot"
head -c 8 "$prefix/shot.png" | od -An -tx1 | grep -q '89 50 4e 47 0d 0a 1a 0a' ||
    fail "the installed program's screenshot is no PNG"

if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/$app.desktop" || fail "desktop-file-validate"
else
    echo "note: desktop-file-validate is missing (desktop-file-utils): not checked"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --explain "$prefix/share/metainfo/$app.metainfo.xml" ||
        fail "appstreamcli validate"
else
    echo "note: appstreamcli is missing (appstream): not checked"
fi
grep -q "<release version=\"$("$prefix/bin/fuselark" --version | cut -d' ' -f2)\"" \
    "$prefix/share/metainfo/$app.metainfo.xml" || fail "the metainfo lacks this release"
grep -q "<screenshot type=\"default\">" "$prefix/share/metainfo/$app.metainfo.xml" ||
    fail "the metainfo has no screenshot"

# The icon in every theme size, each size what its folder says, the pixel art enlarged by a
# whole number: sampled down to its 16 or 32 pixels and up again, it is the same picture.
for size in 16 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app.png"
    [ -s "$icon" ] || fail "no ${size}x${size} icon"
    shape=$(python3 -c '
import struct, sys
data = open(sys.argv[1], "rb").read(33)
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
width, height, depth, colour = struct.unpack(">IIBB", data[16:26])
print(width, height, "alpha" if colour in (4, 6) else "opaque")' "$icon")
    [ "$shape" = "$size $size alpha" ] || fail "${size}x${size} icon is $shape"
    if command -v convert >/dev/null; then
        art=$((size % 32 == 0 ? 32 : 16))
        round=$(convert "$icon" -sample "${art}x${art}" -sample "${size}x${size}" RGBA:- | md5sum)
        [ "$round" = "$(convert "$icon" RGBA:- | md5sum)" ] ||
            fail "${size}x${size} icon is not a whole-number enlargement of its ${art}x${art} art"
    fi
done

# The manual page is the generated one, and the help agrees with it.
gzip -dc "$prefix/share/man/man6/fuselark.6.gz" >"$prefix/fuselark.6"
grep -q '^\.TH FUSELARK 6 ' "$prefix/fuselark.6" || fail "fuselark.6 is no manual page of section 6"
python3 "$(dirname "$0")/options_agree.py" "$prefix/bin/fuselark" "$prefix/fuselark.6" ||
    fail "the help and the installed manual disagree"
echo "installed and valid"
