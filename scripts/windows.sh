# SPDX-License-Identifier: MIT
# Sourced by tests/e2e/e2e.sh and bench/run.sh: an X server of their own, and nemori's windows
# found and clicked through xdotool as a reader would. The caller sets $work (a folder for the
# server's log) and $game_pid (the nemori process whose windows are looked for).

# Starts Xvfb on the first free display from `1` to `2`: sets DISPLAY and xvfb_pid, which stays
# empty when no server started.
xvfb_pid=''
x_server_start() {
    local n
    for n in $(seq "$1" "$2"); do
        [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] && continue
        Xvfb :$n -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
        xvfb_pid=$!
        export DISPLAY=:$n
        for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
        xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        kill "$xvfb_pid" 2>/dev/null
        xvfb_pid=''
    done
    return 1
}

# Waits (at most `2` s, default 15) until a visible window of the game has size `1` ("300x300");
# its id in $found. Windows already in $known are not taken; the one found joins them.
known=''
wait_window() {
    local size=$1 tries=$((${2:-15} * 10)) w
    [ "$tries" -ge 1 ] || tries=1
    for _ in $(seq "$tries"); do
        for w in $(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null); do
            case " $known " in *" $w "*) continue ;; esac
            if xdotool getwindowgeometry "$w" 2>/dev/null | grep -q "Geometry: $size\$"; then
                found=$w
                known="$known $w"
                return 0
            fi
        done
        sleep 0.1
    done
    return 1
}

# Waits until window `1` is no longer mapped, and forgets it.
gone() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | grep -qx "$1" || { known=${known// $1/}; return 0; }
        sleep 0.1
    done
    return 1
}

origin() { xdotool getwindowgeometry "$1" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p'; }
# Clicks window `1` at its client point (`2`, `3`).
click() {
    local x y
    read -r x y < <(origin "$1")
    xdotool mousemove $((x + $2)) $((y + $3)) click 1
}
