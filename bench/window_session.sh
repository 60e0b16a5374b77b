#!/bin/sh
# Memory of the game in a real window: the release game under Xvfb against a
# local server on a fresh database, driven by position with xdotool for
# MINUTES minutes (default 10): rounds of ten riddles (a wrong guess, then
# Pass), then My Tolvo and the create screen. Before that, a bare SDL window
# (a cleared renderer shown at 60 fps) and the game's host with an empty stage
# on the same display, for the game's share.
# Prints a line every 10 s: seconds, VmRSS, RssAnon (MiB), what is
# being played; then the bare windows' figures and the game's peak and last.
#
#   bench/window_session.sh [BUILD_DIR] [MINUTES]     (BUILD_DIR default build/release)
#
# The positions are the centres of the buttons at 1280x800, 160 dpi (the
# snapshot tool's where:NAME step prints them).
set -eu
build=${1:-build/release}
minutes=${2:-10}
dir=$(mktemp -d)
xvfb= server= game= sampler=
cleanup() {
    for p in $sampler $game $server $xvfb; do kill "$p" 2>/dev/null || true; done
    rm -rf "$dir"
}
trap cleanup EXIT INT TERM

# A display of its own.
exec 3>"$dir/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$dir/display" ] && break; sleep 0.1; done
DISPLAY=:$(cat "$dir/display")
export DISPLAY

. "$(dirname "$0")/local_server.sh"
start_local_server

mib() { awk -v k="$1:" '$1 == k { printf "%.1f", $2 / 1024 }' "/proc/$2/status" 2>/dev/null; }

# The bare windows: their largest figures over 20 s.
bare() {
    "$build/bench_startup" --window "$1" 22 2>/dev/null &
    pid=$!
    rss=0 anon=0
    for _ in $(seq 10); do
        sleep 2
        r=$(mib VmRSS $pid) a=$(mib RssAnon $pid)
        [ -n "$r" ] || break
        rss=$(echo "$rss $r" | awk '{ print ($2 > $1) ? $2 : $1 }')
        anon=$(echo "$anon $a" | awk '{ print ($2 > $1) ? $2 : $1 }')
    done
    wait $pid || true
    echo "$rss $anon"
}
bare_sdl=$(bare sdl)
bare_host=$(bare host)

# A player who has been through every tutorial.
mkdir -p "$dir/home/data"
echo '{"createProcess":3,"main":3,"playProcess":3,"someFailed":true,"someHint":true,"someSolved":true,"tutorialTolvos":[0,0,0]}' \
    >"$dir/home/data/tutorial.txt"
TOLVO_HOME="$dir/home" "$build/tolvo" --host "http://127.0.0.1:$port" --size 1280x800 --dpi 160 >"$dir/game.log" 2>&1 &
game=$!

start=$(date +%s)
(
    while kill -0 $game 2>/dev/null; do
        echo "t=$(($(date +%s) - start)) rss_mb=$(mib VmRSS $game) anon_mb=$(mib RssAnon $game) $(cat "$dir/doing" 2>/dev/null)"
        sleep 10
    done
) | tee "$dir/samples" &
sampler=$!

window=
for _ in $(seq 100); do
    window=$(xdotool search --pid $game 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "window_session: no game window" >&2; exit 1; }
doing() { echo "$1" >"$dir/doing"; }
tap() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep "${3:-0.3}"; }
# The header's menu, then its first item: the main menu.
to_main() { tap 45 50 1; tap 45 50 2.5; }

sleep 16                 # the splashes (slower on a loaded machine)
tap 126 673 4            # English
end=$((start + minutes * 60))
passed=0
while [ "$(date +%s)" -lt "$end" ]; do
    doing play
    tap 310 498 9        # Play: the first riddle drawn
    for _ in $(seq 10); do
        tap 453 661 0.3  # the answer field
        xdotool type --delay 40 zzz
        tap 856 653 1.5  # OK: a wrong guess
        tap 997 655 9    # Pass: the next riddle drawn
        passed=$((passed + 1))
        [ "$(date +%s)" -lt "$end" ] || break
    done
    to_main
    doing mytolvo
    tap 970 498 5        # My Tolvo
    to_main
    doing create
    tap 640 498 3        # Create
    doing main
    to_main
done
echo $passed >"$dir/passed"
sleep 1
kill $game
wait $sampler 2>/dev/null || true
echo "bare sdl window: rss_mb anon_mb $bare_sdl"
echo "bare host window: rss_mb anon_mb $bare_host"
awk '{ split($2, r, "="); split($3, a, "="); if (r[2] > pr) pr = r[2]; if (a[2] > pa) pa = a[2]; lr = r[2]; la = a[2] }
     END { printf "game: peak rss_mb %.1f anon_mb %.1f, last rss_mb %.1f anon_mb %.1f\n", pr, pa, lr, la }' "$dir/samples"
echo "riddles passed: $(cat "$dir/passed")"
