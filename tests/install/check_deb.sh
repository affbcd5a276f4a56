#!/usr/bin/env bash
# CPack makes a Debian package with its dependencies worked out from the program's libraries,
# in the games section with the program in /usr/games, its binaries hardened, that lintian
# finds no error or warning in; installed, the program runs and finds its modules, and
# removing then purging it leaves nothing of it behind. Exits 77 (skipped) where the Debian
# tools are missing, and after the package's own checks where it cannot be installed (not
# root, or not Debian).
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
installed=false
cleanup() {
    if $installed; then
        dpkg --purge fuselark >/dev/null 2>&1 || true
    fi
    rm -rf "$out"
}
trap cleanup EXIT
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

# Linked as Debian hardens what it ships: relocations read-only, every symbol bound at the start.
dpkg-deb -x "$deb" "$out/root"
for binary in "$out"/root/usr/games/fuselark "$out"/root/usr/lib/fuselark/*.so; do
    name=${binary#"$out/root"}
    readelf -lW "$binary" | grep -q GNU_RELRO || fail "$name has no read-only relocations"
    readelf -dW "$binary" | grep -q 'BIND_NOW\|FLAGS_1.*NOW' || fail "$name binds its symbols lazily"
done
lintian --fail-on error,warning --tag-display-limit 0 "$deb" ||
    fail "lintian reports errors or warnings"
echo "package $(basename "$deb") is clean"

if [ "$(id -u)" -ne 0 ] || [ ! -r /etc/debian_version ] || ! command -v apt-get >/dev/null; then
    echo "SKIP: installing and removing the package needs root on Debian"
    exit 77
fi
package_status() {
    dpkg-query -W -f='${db:Status-Status}' fuselark 2>/dev/null || echo not-installed
}
# One install at a time on this machine; apt waits for the package database's own lock.
exec 9>/run/lock/fuselark-package-test.lock
flock -w 600 9 || fail "another run of this test holds its lock"
if [ "$(package_status)" != not-installed ]; then
    echo "SKIP: a fuselark package is on this machine already: not touching it"
    exit 77
fi
apt_get() {
    DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=300 "$@" \
        >"$out/apt.log" 2>&1 || { cat "$out/apt.log"; fail "apt-get $*"; }
}
files=$(awk '/^-/ { sub(/^\./, "", $NF); print $NF }' <<<"$contents")
own_dirs=(/usr/lib/fuselark /usr/share/doc/fuselark)

installed=true
apt_get install --no-install-recommends "$deb"
for file in $files; do
    [ -e "$file" ] || fail "$file is not installed"
done
/usr/games/fuselark --version | grep -qx "fuselark [0-9.]*" ||
    fail "the installed program does not run"
printf 'wait 0\n' >"$out/start.scn"
/usr/games/fuselark --headless --quiet --script "$out/start.scn" --screenshot "$out/shot.png" ||
    fail "the installed program does not find its PNG writer's module"

apt_get remove fuselark
for file in $files; do
    [ ! -e "$file" ] || fail "$file is left after apt remove"
done
# A package without configuration files is gone at its removal: then there is nothing to purge.
if [ "$(package_status)" = config-files ]; then
    apt_get purge fuselark
fi
installed=false
[ "$(package_status)" = not-installed ] || fail "the package is $(package_status) after apt purge"
for dir in "${own_dirs[@]}"; do
    [ ! -e "$dir" ] || fail "$dir is left after apt purge"
done
leftovers=$(ls /var/lib/dpkg/info/fuselark.* 2>/dev/null || true)
[ -z "$leftovers" ] || fail "dpkg keeps $leftovers after apt purge"
echo "installed, removed and purged without a trace"
