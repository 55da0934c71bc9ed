#!/bin/bash
# Runs the real desktop program in its own X server under a window manager, as a user would:
# started with a file, whose name the title shows (the file unchanged); the File menu open;
# R in the view gives a sweep with the closing box over the echo lines, which stay after the
# box closes; Up gives a second sweep, and the results pane shown from the View menu holds both
# (screenshots in three looks); the settings dialog with "Display image/Auto" ticked gives the lattice picture
# with the result box; the About box opens from the Help menu and Escape closes it; a visual
# style chosen in the View menu with the keyboard is still in force after a restart, as is the
# results pane floated by a double click on its title, which stays over the window when the
# window is clicked; a toolbar dragged off to float is kept through kill -9; message boxes'
# buttons carry no icons; the runs end by File > Exit with status 0.
# Screenshots of each step are kept.
#
# Usage: desktop_smoke.sh PROGRAM SCREENSHOT_DIR
set -euo pipefail

program=$(realpath "$1")
shots=$(realpath -m "$2")
mkdir -p "$shots"

for tool in Xvfb openbox xdotool import xprop; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    import -display "$DISPLAY" -window root "$shots/failure.png" 2>/dev/null || true
    exit 1
}

# Polled: windows that come and go while xdotool walks the tree make it fail.
visible_window() {  # visible_window NAME_PATTERN SECONDS
    local deadline=$((SECONDS + $2)) id
    while [ $SECONDS -lt $deadline ]; do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.3
    done
    return 1
}

# Whether window ABOVE is stacked over window BELOW (the window manager's list, bottom first).
stacked_over() {  # stacked_over ABOVE BELOW
    local order
    order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/, / /g')
    local position=0 above=-1 below=-1 id
    for id in $order; do
        [ $((id)) -eq $(($1)) ] && above=$position
        [ $((id)) -eq $(($2)) ] && below=$position
        position=$((position + 1))
    done
    [ "$above" -ge 0 ] && [ "$below" -ge 0 ] && [ "$above" -gt "$below" ]
}

# A free display number, chosen by the server itself.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "FAIL: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"
unset QT_QPA_PLATFORM
# The program's per-user settings stay in the scratch folder.
export XDG_CONFIG_HOME="$work/config"

# A real window manager, so that focus moves between windows as on a desktop.
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
sleep 1

cd "$work"
printf 'notes that must survive\n' >"$work/notes.txt"
"$program" "$work/notes.txt" >"$work/program.log" 2>&1 &
app_pid=$!

main=$(timeout 30 xdotool search --sync --onlyvisible --name '^notes.txt - Raftmere$' | head -1) ||
    fail "the main window did not appear with the file's name in its title"
[ "$(cat "$work/notes.txt")" = "notes that must survive" ] || fail "opening the file changed it"

# The File menu, an item highlighted.
xdotool windowfocus --sync "$main"
sleep 0.5
xdotool key alt+f
sleep 0.5
xdotool key Down
sleep 0.3
import -window root "$shots/file-menu.png"
xdotool key Escape Escape
sleep 0.3

# The closing boxes are titled with the application name only.
wait_for_box() {  # wait_for_box OTHER_THAN: prints the id of a visible box other than that one
    local deadline=$((SECONDS + 120)) id
    while [ $SECONDS -lt $deadline ]; do
        for id in $(xdotool search --onlyvisible --name '^Raftmere$' 2>/dev/null); do
            [ "$id" != "$1" ] && { echo "$id"; return 0; }
        done
        kill -0 "$app_pid" 2>/dev/null || return 1
        sleep 0.2
    done
    return 1
}
confirm_box() {  # confirm_box ID
    xdotool windowfocus --sync "$1"
    xdotool key Return
    for _ in $(seq 50); do xdotool search --onlyvisible --name '^Raftmere$' | grep -qx "$1" || return 0; sleep 0.1; done
    fail "the box did not close"
}

# Sweep: R in the view.
xdotool windowfocus --sync "$main"
xdotool mousemove --window "$main" 400 400 click 1
xdotool key r
box=$(wait_for_box none) || fail "no closing box after R"
sleep 0.5
import -window root "$shots/sweep-saved-box.png"
# Its OK button carries no icon, as on Windows (a desktop theme would give it a green tick).
import -window "$box" "$shots/sweep-saved-box-window.png"
green=$(convert "$shots/sweep-saved-box-window.png" -fx '(g > r + 0.06 && g > b + 0.1) ? 1 : 0' -format '%[fx:int(mean * w * h)]' info:)
[ "$green" -eq 0 ] || fail "the box's button carries an icon ($green green pixels)"
confirm_box "$box"
# The echo lines stay on screen once the box has gone and the main window has the focus again.
sleep 0.5
import -window root "$shots/sweep-after-box.png"

data="$work/Simulation Data.txt"
lines=$(wc -l <"$data")
[ "$lines" -eq 54 ] || fail "the sweep's data file has $lines lines, not 54"
first=$(head -1 "$data")
[ "$first" = "Lattice  2000 x 2000   Domain  5 x 5   Xcrit= 0.35" ] || fail "first line is '$first'"

# A second sweep with the next window (Up), then the results pane, shown from
# View > Toolbars and docking windows (the bar list: the standard toolbar, then the pane),
# docked at the right beside the view with both curves; then in two more looks, and back.
xdotool windowfocus --sync "$main"
xdotool mousemove --window "$main" 400 400 click 1
xdotool key Up
box=$(wait_for_box none) || fail "no closing box after Up"
confirm_box "$box"
pane_shade() {  # brightness where the pane docks: the right edge of the window, half way down
    import -window "$main" "$1"
    convert "$1" -crop 1x1+$(( $(identify -format %w "$1") - 30 ))+$(( $(identify -format %h "$1") / 2 )) \
        -colorspace Gray -format '%[fx:int(100*p{0,0}.intensity)]' info:
}
[ "$(pane_shade "$shots/results-pane-before.png")" -eq 100 ] || fail "something other than the white view is at the right before the pane is shown"
xdotool windowfocus --sync "$main"
xdotool key alt+v
sleep 0.3
xdotool key t
sleep 0.3
xdotool key Down Return
sleep 1
[ "$(pane_shade "$shots/results-pane.png")" -lt 100 ] || fail "the results pane did not appear at the right"
import -window root "$shots/results-pane-vs2008.png"
for look in 2 7l; do  # Windows 2000; Office 2007 black
    xdotool windowfocus --sync "$main"
    xdotool key alt+v
    sleep 0.3
    xdotool key a
    sleep 0.3
    xdotool key --delay 300 $(echo "$look" | sed 's/./& /g')
    sleep 1
    import -window root "$shots/results-pane-look-$look.png"
done
xdotool windowfocus --sync "$main"
xdotool key alt+v
sleep 0.3
xdotool key a
sleep 0.3
xdotool key 8
sleep 1
# A double click on the pane's title (just below the toolbar, at the right) floats it; moved
# to the lower right, still over the window. It is kept so across File > Exit below.
# The title bar is the first row, going down from the bars, in the pane's background colour.
import -window "$main" "$shots/results-pane-title.png"
read -r width height < <(identify -format '%w %h\n' "$shots/results-pane-title.png")
pixel() { convert "$shots/results-pane-title.png" -format "%[pixel:p{$1,$2}]" info:; }
background=$(pixel $((width - 30)) $((height / 2)))
title_y=""
for y in $(seq 20 2 200); do
    [ "$(pixel $((width - 200)) "$y")" = "$background" ] && { title_y=$((y + 8)); break; }
done
[ -n "$title_y" ] || fail "the results pane's title bar was not found"
xdotool mousemove --window "$main" $((width - 200)) "$title_y" click --repeat 2 --delay 80 1
pane=$(visible_window '^結果$' 10) || fail "the results pane did not float on a double click of its title"
xdotool windowmove "$pane" 800 560
sleep 0.5
import -window root "$shots/results-pane-floating.png"

# Picture: Settings > Parameter setting (File menu, then two menus to the left), tick the
# check box (the eighth tab stop from OK) and press Enter for OK.
# A slow start (a sanitizer build, a busy machine, a look just changed) may lose keys sent before
# the menu is up: a menu that did not lead to the dialog is closed and the keys are sent again.
dialog=""
for _ in 1 2 3; do
    xdotool windowfocus --sync "$main"
    xdotool key alt+f
    sleep 0.5
    xdotool key Left Left Return
    dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Setting$' 2>/dev/null | head -1) && break
    xdotool key Escape Escape Escape
done
[ -n "$dialog" ] || fail "the settings dialog did not open"
xdotool windowfocus --sync "$dialog"
xdotool key --delay 50 Tab Tab Tab Tab Tab Tab Tab space Return
box=$(wait_for_box none) || fail "no result box after OK"
sleep 0.5
import -window root "$shots/picture-result-box.png"
confirm_box "$box"
box2=$(wait_for_box "$box") || fail "no saved box after the result box"
confirm_box "$box2"

lines=$(wc -l <"$data")
[ "$lines" -eq 3 ] || fail "the picture's data file has $lines lines, not 3"

# About box: Help menu (alt+h), its one item; Escape closes it.
xdotool windowfocus --sync "$main"
xdotool key alt+h
sleep 0.3
xdotool key Return
about=$(timeout 20 xdotool search --sync --onlyvisible --name '^バージョン情報 Raftmere$' | head -1) ||
    fail "the About box did not open"
sleep 0.5
import -window root "$shots/about-box.png"
xdotool windowfocus --sync "$about"
xdotool key Escape
for _ in $(seq 50); do xdotool search --onlyvisible --name '^バージョン情報 Raftmere$' >/dev/null || break; sleep 0.1; done
xdotool search --onlyvisible --name '^バージョン情報 Raftmere$' >/dev/null && fail "Escape did not close the About box"

kill -0 "$app_pid" 2>/dev/null || fail "the program ended by itself"
[ "$(cat "$work/notes.txt")" = "notes that must survive" ] || fail "the opened file changed"

# File > Exit: the program ends, with status 0 (in a sanitizer build a memory error or a leak
# found at exit makes it fail).
exit_program() {  # exit_program LOG
    xdotool windowfocus --sync "$main"
    xdotool key alt+f
    sleep 0.3
    xdotool key x
    for _ in $(seq 300); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$app_pid" 2>/dev/null && fail "File > Exit did not end the program"
    local status=0
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" -eq 0 ] || { cat "$1" >&2; fail "the program ended with status $status"; }
}

# Style: View > Appearance > Office 2007 > Black with the keyboard, then File > Exit.
# Brightness (0 to 100) of the menu bar's empty right end in a shot of the window.
bar_brightness() {
    import -window "$1" "$2"
    convert "$2" -crop 1x1+$(( $(identify -format %w "$2") - 40 ))+6 -colorspace Gray -format '%[fx:int(100*p{0,0}.intensity)]' info:
}
[ "$(bar_brightness "$main" "$shots/style-before.png")" -gt 70 ] || fail "the first start's bars are not light"
xdotool windowfocus --sync "$main"
xdotool key alt+v
sleep 0.3
xdotool key a
sleep 0.3
xdotool key 7
sleep 0.3
xdotool key l
sleep 1
[ "$(bar_brightness "$main" "$shots/style-chosen.png")" -lt 50 ] || fail "the black style did not take effect"
exit_program "$work/program.log"
grep -q '^ApplicationLook=216$' "$XDG_CONFIG_HOME"/*/Raftmere.conf || fail "the style was not stored"

"$program" >"$work/program2.log" 2>&1 &
app_pid=$!
main=$(timeout 30 xdotool search --sync --onlyvisible --name 'Raftmere$' | head -1) ||
    fail "the main window did not appear again"
sleep 1
[ "$(bar_brightness "$main" "$shots/style-after-restart.png")" -lt 50 ] || fail "the black style is not in force after a restart"
# The pane floated before the exit floats again, and a click in the window leaves it on top.
pane=$(visible_window '^結果$' 10) || fail "the floating results pane was not kept"
xdotool mousemove --window "$main" 300 300 click 1
sleep 1
import -window root "$shots/results-pane-floating-after-restart.png"
stacked_over "$pane" "$main" || fail "the floating results pane went behind the window after a click in it"

# The standard toolbar dragged off by its grip floats with its title; the arrangement is kept
# without closing (kill -9), and after the restart the floating bar is over the window.
xdotool windowfocus --sync "$main"
xdotool mousemove --window "$main" 5 44 mousedown 1
for step in 1 2 3 4 5 6 7 8; do xdotool mousemove --window "$main" $((5 + step * 50)) $((44 + step * 40)); sleep 0.1; done
xdotool mouseup 1
sleep 0.5
import -window root "$shots/toolbar-floating.png"
xdotool search --onlyvisible --name '^標準$' >/dev/null || fail "the toolbar did not float"
sleep 2
kill -9 "$app_pid"
wait "$app_pid" 2>/dev/null || true
"$program" >"$work/program3.log" 2>&1 &
app_pid=$!
visible_window 'Raftmere$' 30 >/dev/null || fail "the main window did not appear after kill -9: $(cat "$work/program3.log")"
sleep 1.5
bar=$(visible_window '^標準$' 10) || fail "the floating toolbar was not kept"
import -window root "$shots/toolbar-floating-after-kill.png"
eval "$(xdotool getwindowgeometry --shell "$bar")"
shade=$(convert "$shots/toolbar-floating-after-kill.png" -crop "1x1+$((X + WIDTH / 2))+$((Y + 2))" -colorspace Gray -format '%[fx:int(100*p{0,0}.intensity)]' info:)
[ "$shade" -lt 50 ] || fail "the floating toolbar is under the window (brightness $shade where its dark bar should be)"
main=$(visible_window 'Raftmere$' 5)
exit_program "$work/program3.log"
echo "PASS: file argument, menus, sweep and picture runs, the results pane, About box, a style kept across a restart, a floating toolbar kept across kill -9; screenshots in $shots"
