#!/usr/bin/env bash
# Makes the Wine prefix the Windows tests share, once a run: an old one is removed first, so
# that every run starts from a new user's profile (no settings, no pictures).
set -euo pipefail
: "${WINEPREFIX:?the tests set WINEPREFIX}"
rm -rf "$WINEPREFIX"
mkdir -p "$(dirname "$WINEPREFIX")"
export WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
"${FUSELARK_WINE:?the tests set FUSELARK_WINE}" wineboot --init
# The tests' X server has no window manager: Wine draws the windows' frames itself (their
# caption, icon and close button) rather than wait for a manager that never answers.
"$FUSELARK_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
# wineboot returns before the prefix is written out; the server's end says it is.
"$(dirname "$FUSELARK_WINE")/wineserver" --wait
test -f "$WINEPREFIX/system.reg"
