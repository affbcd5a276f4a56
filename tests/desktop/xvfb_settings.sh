# The settings file in use: none is made until a setting changes; F11 is kept, as soon as it is
# pressed, and the next start opens full screen; a key bound in the file plays as its game key; a
# broken file is reported, ignored and kept as a backup when the game writes the file again; an
# unwritable one is one line and the game still ends well; what is no file at all (a loop of
# links, a folder, a folder the player may not enter) is one line and the game plays; without
# HOME and XDG_CONFIG_HOME nothing is read or written. Pausing while unfocused stops the clock
# only when asked.
source "$(dirname "$0")/xvfb_common.sh"
SETTINGS=$XDG_CONFIG_HOME/fuselark/settings.ini

# Plays until the window shows, runs the given commands on it, then closes it.
play() {
    local name=$1
    shift
    start_game "$name" --scale 2 --record "$WORK/$name.scn"
    WINDOW=$(wait_for_window)
    sleep 0.3
    WINDOW=$(wait_for_window)
    "$@"
    close_game "$GAME_PID"
}
nothing() { :; }
toggle_fullscreen() {
    xdotool key --window "$WINDOW" F11
    sleep 0.5
}

play plain nothing
[ ! -e "$SETTINGS" ] || fail "a start that changed nothing wrote $(cat "$SETTINGS")"

play toggled toggle_fullscreen
grep -qx 'fullscreen = yes' "$SETTINGS" || fail "F11 was not kept: $(cat "$SETTINGS" 2>&1)"
grep -qx 'scale = 0' "$SETTINGS" || fail "the command line's scale was kept: $(cat "$SETTINGS")"
# Without a window manager Xvfb shows no change of size; had the next start not opened full
# screen, the file would say so when it closes.
cp "$SETTINGS" "$WORK/kept.ini"
play again nothing
cmp -s "$SETTINGS" "$WORK/kept.ini" || fail "the next start did not open full screen: $(cat "$SETTINGS")"

# Kept as soon as it is made: F11, then the game is killed.
rm -f "$SETTINGS"
start_game killed --scale 2
WINDOW=$(wait_for_window)
sleep 0.3
WINDOW=$(wait_for_window)
xdotool key --window "$WINDOW" F11
wait_for_text "$SETTINGS" '^fullscreen = yes$' "F11 was not kept while the game ran"
kill -KILL "$GAME_PID"
wait "$GAME_PID" 2>/dev/null || true
grep -qx 'fullscreen = yes' "$SETTINGS" || fail "F11 did not outlive a kill: $(cat "$SETTINGS" 2>&1)"
left=$(ls "$(dirname "$SETTINGS")")
[ "$left" = settings.ini ] || fail "a temporary file was left behind: $left"

# What stands in the file's place is one line, and the game plays with the defaults.
plays_despite() {
    local name=$1 expected=$2
    start_game "$name" --scale 1
    wait_for_window >/dev/null
    close_game "$GAME_PID"
    [ "$(cat "$WORK/$name.err")" = "$expected" ] || fail "$name: the game said: $(cat "$WORK/$name.err")"
}
rm -rf "$XDG_CONFIG_HOME/fuselark"
mkdir -p "$XDG_CONFIG_HOME/fuselark"
ln -s settings.ini "$SETTINGS"
plays_despite loop "fuselark: $SETTINGS: cannot read: Too many levels of symbolic links (the settings file is ignored)"
rm "$SETTINGS"
mkdir "$SETTINGS"
plays_despite folder "fuselark: $SETTINGS: cannot read: Is a directory (the settings file is ignored)"
rmdir "$SETTINGS"
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
    # Played by another user, whose settings are in a folder they may not enter.
    chmod 711 "$WORK"
    mkdir -p "$WORK/locked/fuselark" "$WORK/nobody/run"
    echo "[window]" >"$WORK/locked/fuselark/settings.ini"
    chmod 700 "$WORK/locked"
    # The build may lie in a folder only its owner enters: the other user plays a copy of the
    # program with its modules beside it, where it finds them.
    mkdir -p "$WORK/program"
    cp "$FUSELARK" "$(dirname "$FUSELARK")"/fuselark-*.so "$WORK/program/"
    chmod -R a+rX "$WORK/program"
    chown -R 65534:65534 "$WORK/nobody"
    chmod 700 "$WORK/nobody/run"
    LAUNCH=(setpriv --reuid=65534 --regid=65534 --clear-groups
        env HOME="$WORK/nobody" XDG_RUNTIME_DIR="$WORK/nobody/run" XDG_CONFIG_HOME="$WORK/locked")
    saved=$FUSELARK
    FUSELARK=$WORK/program/fuselark
    plays_despite unreadable "fuselark: $WORK/locked/fuselark/settings.ini: cannot read: Permission denied (the settings file is ignored)"
    FUSELARK=$saved
    LAUNCH=()
else
    echo "not root: the folder that cannot be entered is left out"
fi

# Neither HOME nor XDG_CONFIG_HOME: nothing read, nothing written (not /.config), said once.
before=$(ls -l /.config/fuselark/settings.ini 2>&1 || true)
LAUNCH=(env -u HOME -u XDG_CONFIG_HOME)
start_game homeless --scale 2
WINDOW=$(wait_for_window)
sleep 0.3
WINDOW=$(wait_for_window)
toggle_fullscreen
close_game "$GAME_PID"
LAUNCH=()
[ "$(cat "$WORK/homeless.err")" = "fuselark: neither XDG_CONFIG_HOME nor HOME is an absolute path: the settings are neither read nor written" ] ||
    fail "without HOME the game said: $(cat "$WORK/homeless.err")"
[ "$(ls -l /.config/fuselark/settings.ini 2>&1 || true)" = "$before" ] || fail "without HOME the settings went to /.config"

# A key of the file is a game key, on top of the arrows; the file is not written for it. (On
# the title, with the menus' keys on, they would move the menus' focus.)
printf '[window]\nmenu-keys = no\n[keys]\nleft = A\n' >"$SETTINGS"
press_a_and_left() {
    xdotool key --window "$WINDOW" a
    sleep 0.2
    xdotool key --window "$WINDOW" Left
    sleep 0.2
}
play keys press_a_and_left
[ "$(grep -c '^keydown LEFT$' "$WORK/keys.scn")" -eq 2 ] ||
    fail "A and Left did not both play as LEFT: $(cat "$WORK/keys.scn")"
[ "$(cat "$SETTINGS")" = "$(printf '[window]\nmenu-keys = no\n[keys]\nleft = A')" ] ||
    fail "the file was rewritten"

printf '[window]\nscale = huge\n' >"$SETTINGS"
play broken toggle_fullscreen
[ "$(cat "$WORK/broken.err")" = "fuselark: $SETTINGS:2: 'huge' is not a whole number from 0 to 8 (the settings file is ignored)" ] ||
    fail "the broken file was reported as: $(cat "$WORK/broken.err")"
[ "$(cat "$SETTINGS.bak")" = "$(printf '[window]\nscale = huge')" ] || fail "no backup of the broken file"
grep -qx 'fullscreen = yes' "$SETTINGS" || fail "the change was not written after the backup"

# The game time two screenshots apart during play (its timers keep the clock going), with
# another window holding the focus for 2 s of it. The player stands still at the start: on a
# board of the clock's seed an enemy may walk in, and the second picture would be TRY AGAIN's,
# taken at its pause's start. Seed 1's enemies leave the player alone for over a minute.
command -v xmessage >/dev/null || skip "xmessage is not installed (x11-utils)"
unfocused_game_time() {
    local name=$1 before after other
    start_game "$name" --scale 1 --seed 1
    WINDOW=$(wait_for_window)
    sleep 0.3
    WINDOW=$(wait_for_window)
    # The other window is there before the clock is read: its start is not timed.
    xmessage -geometry 100x100+0+0 "another window" &
    PIDS+=($!)
    other=""
    for _ in $(seq 50); do
        other=$(xdotool search --onlyvisible --name xmessage 2>/dev/null | head -n 1 || true)
        [ -n "$other" ] && break
        sleep 0.1
    done
    [ -n "$other" ] || fail "the other window did not appear"
    xdotool windowfocus "$WINDOW"
    SCALE=1
    click "$WINDOW" 30 245 # Start, and the start's pause of 2 s
    sleep 2.5
    before=$(screenshot "$WINDOW" "$WORK/$name-1.png" "$name")
    xdotool windowfocus "$other"
    sleep 2
    xdotool windowfocus "$WINDOW"
    sleep 0.2
    after=$(screenshot "$WINDOW" "$WORK/$name-2.png" "$name")
    kill "$!" 2>/dev/null || true
    close_game "$GAME_PID"
    echo $((after - before))
    echo "$name: $((after - before)) ms" >>"$WORK/times"
}
rm -f "$SETTINGS"
played=$(unfocused_game_time focus_kept)
[ "$played" -ge 1900 ] || fail "without the setting the clock stopped while unfocused ($played ms)"
printf '[window]\npause-when-unfocused = yes\n' >"$SETTINGS"
played=$(unfocused_game_time focus_pauses)
[ "$played" -le 1500 ] || fail "with the setting the clock went on while unfocused ($played ms)"

rm -rf "$XDG_CONFIG_HOME/fuselark"
echo "a file where the folder should be" >"$XDG_CONFIG_HOME/fuselark"
play unwritable toggle_fullscreen
grep -q "^fuselark: $SETTINGS: cannot save the settings: " "$WORK/unwritable.err" ||
    fail "an unwritable file was reported as: $(cat "$WORK/unwritable.err")"
cat "$WORK/times"
echo "PASS: settings made on change, kept, bound keys, broken and unwritable files, pausing"
