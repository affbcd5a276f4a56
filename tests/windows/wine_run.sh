#!/usr/bin/env bash
# Runs a Windows program under Wine in the tests' own prefix (WINEPREFIX, made once a run by
# the windows.wine_prefix test), without Wine's own chatter, and returns the program's status.
set -euo pipefail
: "${WINEPREFIX:?the tests set WINEPREFIX}"
export WINEDEBUG=${WINEDEBUG:--all}
# Neither the .NET nor the HTML engine is wanted, so Wine never offers to install them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
exec "${FUSELARK_WINE:?the tests set FUSELARK_WINE}" "$@"
