# measure.sh - shared by the benchmark scripts (sourced): timing a command
# with its peak memory, and failing with a command's output. Uses $TIME_BIN
# and $PY of the sourcing script, and $BRIMLO for require_host.

# require_host SCRIPT: stops the script unless $BRIMLO is a program.
require_host() {
    if [ ! -x "$BRIMLO" ]; then
        echo "$1: host binary not found: $BRIMLO (build it, or set BRIMLO)" >&2
        exit 2
    fi
}

# measure LOG CMD...: run CMD, print "WALL_SECONDS PEAK_RSS_KB".
# Wall time is taken here at nanosecond resolution; peak RSS comes from
# GNU time ($TIME_BIN) when present, else from getrusage(RUSAGE_CHILDREN)
# (that one counts the forking python too, a floor of about 10 MB).
measure() {
    local log=$1; shift
    if [ -x "$TIME_BIN" ]; then
        local tf t0 t1 rc=0
        tf=$(mktemp)
        t0=$(date +%s%N)
        "$TIME_BIN" -f '%M' -o "$tf" "$@" >"$log" 2>&1 || rc=$?
        t1=$(date +%s%N)
        if [ "$rc" -ne 0 ]; then rm -f "$tf"; return "$rc"; fi
        local ms=$(( (t1 - t0) / 1000000 ))
        printf '%d.%03d %s\n' $(( ms / 1000 )) $(( ms % 1000 )) "$(tail -n 1 "$tf")"
        rm -f "$tf"
    else
        "$PY" -c '
import resource, subprocess, sys, time
with open(sys.argv[1], "w") as log:
    t = time.perf_counter()
    rc = subprocess.call(sys.argv[2:], stdout=log, stderr=subprocess.STDOUT)
    dt = time.perf_counter() - t
if rc:
    sys.exit(rc)
print("%.3f %d" % (dt, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss))
' "$log" "$@"
    fi
}

fail() {
    echo "$(basename "$0"): $1 failed; its output:" >&2
    cat "$2" >&2
    exit 1
}
