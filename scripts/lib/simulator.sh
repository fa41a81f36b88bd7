# Sourced by scripts/run and scripts/screenshots: starts the simulated pyrometer on a
# pseudo-terminal, attaches it as COM1 (VEZHA_COM1) and stops it when the script ends.
# Usage: start_simulator BUILD_DIR [simulator options...]
start_simulator() {
    local build=$1
    shift
    local out
    out=$(mktemp)
    "$build"/tools/vezha-pyrometer-sim --pty "$@" >"$out" &
    local sim=$!
    # shellcheck disable=SC2064 # the values are meant to be fixed now
    trap "kill $sim 2>/dev/null || true; rm -f '$out'" EXIT
    for _ in $(seq 50); do [[ -s "$out" ]] && break; sleep 0.1; done
    VEZHA_COM1=$(head -n 1 "$out")
    if [[ -z "$VEZHA_COM1" ]]; then
        echo "the simulated pyrometer did not start" >&2
        exit 1
    fi
    export VEZHA_COM1
}
