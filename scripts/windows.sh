# SPDX-License-Identifier: MIT
# Sourced by tests/e2e/harness.sh and bench/run.sh: an X server of their own, and nemori's windows
# found and clicked through xdotool as a reader would. The caller sets $work (a folder for the
# server's files) and $game_pid (the nemori process whose windows are looked for).

# Starts an X server of the caller's own, with a screen of `1` (default 1280x800) and the
# server options that follow, and sets DISPLAY and xvfb_pid; on failure says why on
# stderr, returns 1 and leaves xvfb_pid empty. Xvfb picks the display number itself
# (-displayfd): it takes the first number whose sockets it can bind and writes it once it
# accepts clients. Choosing a number by its lock file is not enough: a server in another root
# (another /tmp) holds its number through the abstract socket all roots share, and a test
# starting at the same moment sees the same free number. Xvfb then dies on the taken socket
# while the clients reach the other server, which takes the reader's keys for its own.
xvfb_pid=''
x_server_start() {
    local number='' answer size=${1:-1280x800}
    shift $(($# > 0))
    : >"$work/xvfb.display"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp "$@" 3>"$work/xvfb.display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        # A whole line: the number is written at once, ended by a newline.
        if read -r number <"$work/xvfb.display" && [[ $number =~ ^[0-9]+$ ]]; then break; fi
        number=''
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$number" ]; then
        if kill -0 "$xvfb_pid" 2>/dev/null; then
            echo "Xvfb named no display within 10 s" >&2
            kill "$xvfb_pid" 2>/dev/null
        else
            echo "Xvfb ended: $(tail -n 3 "$work/xvfb.log" | tr '\n' ' ')" >&2
        fi
        wait "$xvfb_pid" 2>/dev/null
        xvfb_pid=''
        return 1
    fi
    export DISPLAY=:$number
    answer=$(xdotool getdisplaygeometry 2>&1)
    if [ "$answer" != "${size/x/ }" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "the X server on $DISPLAY does not answer as the one started (its screen: $answer)" >&2
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
        xvfb_pid=''
        return 1
    fi
}

# Why the X server cannot be used any more, on stdout; nothing while it can.
x_server_trouble() {
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "the X server has ended: $(tail -n 3 "$work/xvfb.log" | tr '\n' ' ')"
    elif ! xdotool getdisplaygeometry >/dev/null 2>&1; then
        echo "the X server on $DISPLAY does not answer"
    fi
}

# Every xdotool call gives up after 10 s, so that a wedged server fails a step instead of
# hanging it (timeout runs the program, not this function).
xdotool() { timeout 10 xdotool "$@"; }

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
