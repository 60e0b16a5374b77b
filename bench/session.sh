#!/bin/sh
# Memory over a long play session: the game on the headless host, every
# frame drawn as in the window, against a local server on a fresh database.
# Plays ROUNDS rounds (default 4) of ten riddles, then opens the create
# screen and My Tolvo in each: about 2.5 minutes of play a round.
# Prints a mem line (resident, anonymous, heap in use, renderer caches, MiB)
# at the start ("bare": the host with an empty stage), then after every riddle.
#
#   bench/session.sh [BUILD_DIR] [ROUNDS]       (BUILD_DIR default build/release)
#   heaptrack build/release/tolvo-snapshot ...  (the command it prints) for where the heap goes
set -eu
build=${1:-build/release}
rounds=${2:-4}
dir=$(mktemp -d)
trap 'kill $server 2>/dev/null; rm -rf "$dir"' EXIT
. "$(dirname "$0")/local_server.sh"
start_local_server

set -- start tutorial:off lang:0 mem:main
n=0
for r in $(seq "$rounds"); do
    set -- "$@" tap:bPlay
    for i in $(seq 10); do
        n=$((n + 1))
        set -- "$@" wait:9000 solve wait:2500 tap:bNext mem:riddle$n
    done
    set -- "$@" section:mainMenu tap:bCreate wait:1500 pick:categoryCombo=1 wait:300 pick:subcategoryCombo=0 \
        type:inputBox=kite$r tap:bDraw wait:3000 mem:create$r \
        section:mainMenu tap:bMyTolvos wait:4000 mem:mytolvo$r section:mainMenu
done
echo "$build/tolvo-snapshot --draw --host http://127.0.0.1:$port --out $dir/out $*" >&2
"$build/tolvo-snapshot" --draw --host "http://127.0.0.1:$port" --out "$dir/out" "$@" 2>&1 | grep -E "mem |nothing|unknown"
