#!/usr/bin/env bash
# Makes docs/screenshots/windows-wine.png: the Windows program as a user
# starts it, under Wine on a virtual X screen (Xvfb). Starts the demo site on
# a free port, builds tavrimo.exe for it (build/windows-demo, with
# tools/build-windows.sh), opens it in a Wine desktop of the screen's size
# (so that Wine draws its own window frames, as on Windows), then drives it by
# keyboard and mouse as a person would: collects a page, reads the second
# number, copies its first text and then that text's code through the
# reader's menu, and drags the reader aside. Fails when a window does not
# come within its bound or the clipboard does not hold the text's code.
# Not for CI: it needs the Windows libraries' cache and some minutes.
# TAVRIMO_SHOT_DISPLAY picks another X display (default :97).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages xvfb xdotool xclip imagemagick x11-utils fonts-noto-cjk python3

screen_w=1440
screen_h=900
display=${TAVRIMO_SHOT_DISPLAY:-:97}
build="$TOP/build/windows-demo"
state="$build/site"
out="$TOP/docs/screenshots/windows-wine.png"
export WINEPREFIX=${WINEPREFIX:-/tmp/wineprefix-shot}
export WINEDEBUG=-all
mkdir -p "$state" "$(dirname "$out")"
rm -f "$state/ready.json"

site_pid= xvfb_pid= wine_pid=
finish() {
    if [ -n "$wine_pid" ]; then
        kill "$wine_pid" 2>/dev/null || true
        # The program and Wine's own processes of this prefix only.
        wineserver -k 2>/dev/null || true
    fi
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    [ -z "$site_pid" ] || kill "$site_pid" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap finish EXIT
# fail REASON: says why and keeps the screen as it was, for a look.
fail() {
    echo "windows-screenshot: $*" >&2
    if [ -n "$xvfb_pid" ] && import -window root "$build/failed.png" 2>/dev/null; then
        echo "the screen then: $build/failed.png" >&2
    fi
    exit 1
}

# until SECONDS COMMAND...: retries COMMAND every 0.2 s until it succeeds or
# the seconds are up.
until_ok() {
    local end=$((SECONDS + $1))
    shift
    until "$@"; do
        [ $SECONDS -lt $end ] || return 1
        sleep 0.2
    done
}

# Without --live-texts the pages are the same from run to run.
python3 "$TOP/demo-site/demo_site.py" --state-dir "$state" --port 0 >"$build/site.log" 2>&1 &
site_pid=$!
until_ok 20 test -f "$state/ready.json" || { cat "$build/site.log"; fail "the demo site did not come up"; }
port=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["port"])' "$state/ready.json")

TAVRIMO_WINDOWS_BUILD="$build" "$TOP/tools/build-windows.sh" -DTAVRIMO_BUILD_TESTS=OFF \
    -DTAVRIMO_SITE_BASE="https://localhost:$port" -DTAVRIMO_CA_BUNDLE="$state/ca.pem"
exe="$build/src/tavrimo.exe"

[ -d "$WINEPREFIX" ] || wineboot -i >"$build/wineboot.log" 2>&1 || fail "wineboot failed"
# Wine draws the window titles itself, in Tahoma, linked to Windows' own CJK
# fonts, which it does not have: the Noto CJK font first in their stead, as a
# Chinese Windows has its own, so that Chinese titles are no boxes.
for face in Tahoma 'Tahoma Bold' 'MS Shell Dlg' 'MS Shell Dlg 2'; do
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
        /v "$face" /t REG_MULTI_SZ /d 'NotoSansCJK-Regular.ttc,Noto Sans CJK SC' /f >/dev/null 2>&1 ||
        fail "could not link a CJK font for $face"
done

Xvfb "$display" -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp >"$build/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
until_ok 20 xdpyinfo >/dev/null 2>&1 || { cat "$build/xvfb.log"; fail "Xvfb did not start on $display"; }

# The site is on this machine, whatever proxy the session names.
export no_proxy="localhost${no_proxy:+,$no_proxy}"
(cd "$build" && exec wine explorer "/desktop=Tavrimo,${screen_w}x${screen_h}" "$exe") \
    >"$build/wine.log" 2>&1 &
wine_pid=$!

# window TITLE: the id of the first shown X window so named, if there is one.
window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
shown() { [ -n "$(window "$1")" ]; }
gone() { [ -z "$(window "$1")" ]; }
clipboard() { xclip -o -selection clipboard 2>/dev/null; }
clipboard_code() { clipboard | grep -qE '^[0-9]{4,8}$'; }

until_ok 90 shown 'Tavrimo Zelkora by: vontib' || fail "no main window within 90 s"
main=$(window 'Tavrimo Zelkora by: vontib')
# geometry ID: X, Y, WIDTH and HEIGHT of a window on the screen. xwininfo,
# not xdotool, which counts the offset of Wine's desktop twice.
geometry() {
    eval "$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left X: *\([-0-9]*\)/X=\1/p;
        s/^ *Absolute upper-left Y: *\([-0-9]*\)/Y=\1/p; s/^ *Width: *\([0-9]*\)/WIDTH=\1/p;
        s/^ *Height: *\([0-9]*\)/HEIGHT=\1/p')"
}
# Keys go to the window with the X focus, which Wine moves as its windows
# open and close; it starts on the Wine desktop. (xdotool's windowfocus on a
# Wine window confuses Wine's own idea of the active window: clicks do it.)
xdotool windowfocus --sync "$(window 'Tavrimo - Wine desktop')" 2>/dev/null || true
keys() { xdotool key --delay 200 "$@"; }
sleep 1

# A click in the empty table gives it the focus; the tab order from there is
# the table, "关于软件", "获取手机号码" (Shift+Tab does not come through).
geometry "$main"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
sleep 0.5
keys Tab Tab space
# One page is collected; the run's closing box follows.
until_ok 60 shown '提示' || fail "the run's closing box did not come within 60 s"
keys Return
until_ok 10 gone '提示' || fail "the run's closing box did not close"
sleep 1

# From the button on round to the table ("获取手机号码", the page count,
# "赞助", the table), a row, Enter: the reader, its first text selected.
keys Tab Tab Down Return
until_ok 60 shown '阅读短信' || fail "no reader within 60 s"
sleep 1
# A right-click on the first text (the middle column, the first row under
# the header) opens the reader's menu: "复制短信内容", "复制验证码". The text
# first, then its code, which must stand in it.
geometry "$(window '阅读短信')"
# menu_entry N: chooses the menu's Nth entry from the keyboard.
menu_entry() {
    printf '' | xclip -selection clipboard
    xdotool mousemove $((X + WIDTH / 2)) $((Y + 80)) click 3
    # Qt names a popup after the program.
    until_ok 10 shown tavrimo || fail "the reader's menu did not open"
    sleep 0.5
    local downs=()
    for _ in $(seq "$1"); do downs+=(Down); done
    keys "${downs[@]}" Return
    until_ok 10 gone tavrimo || fail "the reader's menu did not close"
}
copied() { [ -n "$(clipboard)" ]; }
menu_entry 1
until_ok 10 copied || fail "no text was copied"
text=$(clipboard)
echo "Copied the text: $text"
menu_entry 2
until_ok 10 clipboard_code || fail "the clipboard holds no code: '$(clipboard)'"
code=$(clipboard)
[[ $text == *"$code"* ]] || fail "the code $code is not in the text"
echo "Copied the verification code $code"

# The reader dragged by its title down and right, as a user would, so that
# the numbers behind it show: its bottom right corner to the screen's, 20 px
# in.
geometry "$(window '阅读短信')"
xdotool mousemove $((X + 100)) $((Y + 12)) mousedown 1
sleep 0.3
xdotool mousemove $((X + 100 + (screen_w - 20 - X - WIDTH) / 2)) $((Y + 12 + (screen_h - 20 - Y - HEIGHT) / 2))
sleep 0.3
xdotool mousemove $((X + 100 + screen_w - 20 - X - WIDTH)) $((Y + 12 + screen_h - 20 - Y - HEIGHT))
sleep 0.3
xdotool mouseup 1
# The pointer out of the way, and a moment for the windows to settle.
xdotool mousemove $((screen_w - 1)) $((screen_h - 1))
sleep 1
import -window root "$out" || fail "no screenshot"
echo "wrote $out"
