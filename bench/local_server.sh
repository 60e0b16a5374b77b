# Sourced by the session scripts: starts the local server on a fresh database
# in $dir on a free port and sets $server (its pid) and $port.
start_local_server() {
    "$build/tolvo-server" --data "$dir/db" --port 0 >"$dir/server.log" 2>&1 &
    server=$!
    port=
    for _ in $(seq 50); do
        port=$(sed -n 's/^listening on 127.0.0.1:\([0-9]*\).*/\1/p' "$dir/server.log")
        [ -n "$port" ] && break
        sleep 0.1
    done
    [ -n "$port" ] || { echo "$(basename "$0"): the server did not start" >&2; exit 1; }
}
