#!/usr/bin/env bash
# Load-and-save benchmark: the host against ezdxf on the same drawing.
#
#   bench/run.sh [N]        N entities, default 1000000
#
# Environment: BRIMLO  host binary (default: build/bin/brimlo)
#              LAYERS  layers in the drawing (default 1000)
#              RUNS    host runs, best time is kept (default 3)
#              PYTHON  python with ezdxf (default /usr/bin/python3)
#              TIME_BIN  GNU time for peak memory (default /usr/bin/time;
#                      without it getrusage is used)
#              BASELINE  another host binary (an earlier build), timed
#                      alternately with the host, its ratio printed
#              PEER    0 skips ezdxf
set -euo pipefail

N=${1:-1000000}
here=$(cd "$(dirname "$0")" && pwd)
BRIMLO=${BRIMLO:-$here/../build/bin/brimlo}
LAYERS=${LAYERS:-1000}
RUNS=${RUNS:-3}
PY=${PYTHON:-/usr/bin/python3}
TIME_BIN=${TIME_BIN:-/usr/bin/time}
out=$here/out
mkdir -p "$out"

# measure LOG CMD..., fail STEP LOG and require_host.
. "$here/measure.sh"
require_host run.sh

in=$out/drawing_${N}_${LAYERS}.dxf
if [ ! -s "$in" ] || [ "$here/make_drawing.py" -nt "$in" ]; then
    "$PY" "$here/make_drawing.py" "$in.tmp" --entities "$N" --layers "$LAYERS"
    mv "$in.tmp" "$in"
fi

host_out=$out/host_out.dxf
peer_out=$out/ezdxf_out.dxf
BASELINE=${BASELINE:-}
best_t=""
peak_kb=0
base_t=""
base_kb=0
smaller() { [ -z "$2" ] || awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }
for _ in $(seq "$RUNS"); do
    rm -f "$host_out"
    r=$(measure "$out/host.log" "$BRIMLO" "$in" -o "$host_out") || fail "host" "$out/host.log"
    read -r t kb <<<"$r"
    if smaller "$t" "$best_t"; then best_t=$t; fi
    if [ "$kb" -gt "$peak_kb" ]; then peak_kb=$kb; fi
    # The baseline runs right after the host, so that both see the same machine.
    if [ -n "$BASELINE" ]; then
        r=$(measure "$out/baseline.log" "$BASELINE" "$in" -o "$out/baseline_out.dxf") \
            || fail "baseline" "$out/baseline.log"
        read -r t kb <<<"$r"
        if smaller "$t" "$base_t"; then base_t=$t; fi
        if [ "$kb" -gt "$base_kb" ]; then base_kb=$kb; fi
    fi
done
if [ ! -s "$host_out" ] || ! tail -c 8 "$host_out" | grep -q EOF; then
    echo "run.sh: host output $host_out is missing or does not end with EOF" >&2
    exit 1
fi

if [ -n "$BASELINE" ]; then
    awk -v ht="$best_t" -v bt="$base_t" -v hkb="$peak_kb" -v bkb="$base_kb" -v runs="$RUNS" -v b="$BASELINE" 'BEGIN {
        printf "baseline: %s\n", b
        printf "baseline time:    %10.3f s (best of %d), peak memory %.1f MB\n", bt, runs, bkb * 1024 / 1e6
        printf "host / baseline:  %10.2fx time, %.2fx peak memory\n", ht / (bt < 0.001 ? 0.001 : bt), hkb / (bkb ? bkb : 1)
    }'
fi
if [ "${PEER:-1}" = 0 ]; then
    awk -v ht="$best_t" -v hkb="$peak_kb" -v runs="$RUNS" 'BEGIN {
        printf "host time:        %10.3f s (best of %d), peak memory %.1f MB\n", ht, runs, hkb * 1024 / 1e6 }'
    exit 0
fi
rm -f "$peer_out"
r=$(measure "$out/ezdxf.log" "$PY" "$here/ezdxf_peer.py" "$in" "$peer_out") \
    || fail "ezdxf peer" "$out/ezdxf.log"
read -r peer_t peer_kb <<<"$r"

size=$(stat -c %s "$in")
awk -v n="$N" -v layers="$LAYERS" -v size="$size" -v ht="$best_t" -v hkb="$peak_kb" \
    -v runs="$RUNS" -v pt="$peer_t" -v pkb="$peer_kb" -v file="$in" '
BEGIN {
    mb = size / 1e6
    hmb = hkb * 1024 / 1e6
    pmb = pkb * 1024 / 1e6
    if (ht < 0.001) ht = 0.001
    speed = pt / ht
    mem = hmb / mb
    printf "drawing: %s (%d entities, %d layers)\n", file, n, layers
    printf "file size:        %10.1f MB\n", mb
    printf "host time:        %10.3f s (best of %d)\n", ht, runs
    printf "host peak memory: %10.1f MB = %.2fx file size\n", hmb, mem
    printf "ezdxf time:       %10.3f s (peak memory %.1f MB)\n", pt, pmb
    printf "speed ratio:      %10.1fx (ezdxf time / host time)\n", speed
    print  "target: >= 30x faster, peak memory <= 3x file size"
    printf "speed:  %s\n", (speed >= 30 ? "PASS" : "MISS")
    printf "memory: %s\n", (mem <= 3 ? "PASS" : "MISS")
}'
