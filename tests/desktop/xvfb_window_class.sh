# Docks group the window with its launcher: the window's class (WM_CLASS) is the desktop
# entry's StartupWMClass, both of its names.
#
#   xvfb_window_class.sh PROGRAM DESKTOP_ENTRY
source "$(dirname "$0")/xvfb_common.sh"
ENTRY=$2
command -v xprop >/dev/null || skip "xprop is not installed (apt-get install x11-utils)"
unset SDL_VIDEO_X11_WMCLASS SDL_VIDEO_WAYLAND_WMCLASS

wanted=$(sed -n 's/^StartupWMClass=//p' "$ENTRY")
[ -n "$wanted" ] || fail "$ENTRY has no StartupWMClass"

start_game game
WINDOW=$(wait_for_window)
class=$(xprop -id "$WINDOW" WM_CLASS)
close_game "$GAME_PID"
[ "$class" = "WM_CLASS(STRING) = \"$wanted\", \"$wanted\"" ] ||
    fail "the window's class is '$class', the desktop entry's StartupWMClass '$wanted'"
echo "PASS: the window's class is the desktop entry's StartupWMClass, $wanted"
