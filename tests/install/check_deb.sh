#!/usr/bin/env bash
# CPack makes a Debian package with its dependencies worked out from the program's libraries,
# in the games section with the program in /usr/games, that lintian finds no error in. Exits 77 (skipped) where the Debian
# tools are missing.
#
#   check_deb.sh BUILD_DIR
set -euo pipefail
build=$1
for tool in dpkg-deb dpkg-shlibdeps lintian; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is missing (Debian's dpkg-dev and lintian packages)"
        exit 77
    fi
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log"; fail "cpack"; }
deb=$(ls "$out"/fuselark_*.deb)
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = fuselark ] || fail "package name $(field Package)"
[ "$(field Section)" = games ] || fail "section $(field Section)"
field Depends | grep -q 'libsdl2-2\.0-0' || fail "no computed dependency on SDL: $(field Depends)"
field Depends | grep -q 'libpng16' || fail "no computed dependency on libpng: $(field Depends)"
[ "$(field Description | wc -l)" -gt 2 ] || fail "the description has no long part"
contents=$(dpkg-deb --contents "$deb")
grep -q ' \./usr/games/fuselark$' <<<"$contents" || fail "no /usr/games/fuselark"
grep -q ' \./usr/lib/fuselark/fuselark-png\.so$' <<<"$contents" || fail "no PNG writer's module"
grep -q ' \./usr/share/icons/hicolor/256x256/apps/' <<<"$contents" || fail "no icons"

lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"
echo "package $(basename "$deb") is clean"
