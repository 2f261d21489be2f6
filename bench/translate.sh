#!/usr/bin/env bash
# Translation benchmark: the host's scripted layer translation against an
# ezdxf script doing the same work, on the same drawing in the same run.
#
#   bench/translate.sh [N]        N entities, default 1000000
#
# Environment: BRIMLO   host binary (default: build/bin/brimlo)
#              LAYERS   layers in the drawing (default 2000)
#              MAPPED   of them mapped by the standards file (default 1000)
#              TARGETS  target layers of the standards file (default 250)
#              LAYOUTS  paper space layouts (default 3)
#              FLAGS    flags of the scripted call (default 15; 7 writes no log)
#              RUNS     host runs, the best time is kept (default 3)
#              PEER     0 skips the ezdxf run (default 1)
#              CHECK    0 skips checking the outputs (default 1)
#              PYTHON   python with ezdxf (default /usr/bin/python3)
#              TIME_BIN GNU time for peak memory (default /usr/bin/time;
#                       without it getrusage is used)
set -euo pipefail

N=${1:-1000000}
here=$(cd "$(dirname "$0")" && pwd)
BRIMLO=${BRIMLO:-$here/../build/bin/brimlo}
LAYERS=${LAYERS:-2000}
MAPPED=${MAPPED:-1000}
TARGETS=${TARGETS:-250}
LAYOUTS=${LAYOUTS:-3}
FLAGS=${FLAGS:-15}
RUNS=${RUNS:-3}
PEER=${PEER:-1}
CHECK=${CHECK:-1}
PY=${PYTHON:-/usr/bin/python3}
TIME_BIN=${TIME_BIN:-/usr/bin/time}
out=$here/out
mkdir -p "$out"

if [ ! -x "$BRIMLO" ]; then
    echo "translate.sh: host binary not found: $BRIMLO (build it, or set BRIMLO)" >&2
    exit 2
fi

stem=$out/translate_${N}_${LAYERS}_${MAPPED}_${TARGETS}_${LAYOUTS}
in=$stem.dxf
std=${stem}_std.dxf
if [ ! -s "$in" ] || [ ! -s "$std" ] || [ "$here/make_translate_drawing.py" -nt "$in" ]; then
    "$PY" "$here/make_translate_drawing.py" "$in.tmp" "$std" --entities "$N" --layers "$LAYERS" \
        --mapped "$MAPPED" --targets "$TARGETS" --layouts "$LAYOUTS"
    mv "$in.tmp" "$in"
fi

# measure LOG CMD... and fail STEP LOG.
. "$here/measure.sh"

# phase LOG NAME: seconds of the host's "timing: NAME SECONDS s ..." line.
phase() {
    awk -v p="$2" '$1 == "timing:" && $2 == p { s += $3 } END { printf "%.3f\n", s }' "$1"
}

host_out=$out/translate_host_out.dxf
peer_out=$out/translate_ezdxf_out.dxf
call="(NOVI-STRATMAP \"$std\" $FLAGS)"
best_t=""
peak_kb=0
for r in $(seq "$RUNS"); do
    rm -f "$host_out"
    log=$out/translate_host_$r.log
    res=$(measure "$log" "$BRIMLO" --timings "$in" -c "$call" -o "$host_out") || fail "host" "$log"
    read -r t kb <<<"$res"
    if [ -z "$best_t" ] || awk -v a="$t" -v b="$best_t" 'BEGIN { exit !(a < b) }'; then
        best_t=$t
        cp "$log" "$out/translate_host.log"
    fi
    if [ "$kb" -gt "$peak_kb" ]; then peak_kb=$kb; fi
done
hlog=$out/translate_host.log
if [ ! -s "$host_out" ] || ! tail -c 8 "$host_out" | grep -q EOF; then
    echo "translate.sh: host output $host_out is missing or does not end with EOF" >&2
    exit 1
fi
# The scripted call answers T when it translated; the first target must exist.
if ! grep -qx 'T' "$hlog" || ! grep -qx 'STD-0001' "$host_out"; then
    echo "translate.sh: the host did not translate ($call); its output:" >&2
    cat "$hlog" >&2
    exit 1
fi

peer_t="" peer_kb=0 checked=0
if [ "$PEER" != 0 ]; then
    rm -f "$peer_out"
    res=$(measure "$out/translate_ezdxf.log" "$PY" "$here/ezdxf_translate_peer.py" "$in" "$std" "$peer_out") \
        || fail "ezdxf peer" "$out/translate_ezdxf.log"
    read -r peer_t peer_kb <<<"$res"
fi

if [ "$CHECK" != 0 ]; then
    outputs=("$host_out")
    if [ -n "$peer_t" ]; then outputs+=("$peer_out"); fi
    "$PY" "$here/translate_check.py" "$std" "${outputs[@]}" >"$out/translate_check.log" 2>&1 \
        || checked=1
fi

size=$(stat -c %s "$in")
osize=$(stat -c %s "$host_out")
awk -v n="$N" -v layers="$LAYERS" -v mapped="$MAPPED" -v targets="$TARGETS" -v layouts="$LAYOUTS" \
    -v flags="$FLAGS" -v size="$size" -v osize="$osize" -v ht="$best_t" -v hkb="$peak_kb" -v runs="$RUNS" \
    -v pt="$peer_t" -v pkb="$peer_kb" -v file="$in" -v check="$CHECK" -v checked="$checked" \
    -v opening="$(phase "$hlog" open)" -v tr="$(phase "$hlog" input)" -v save="$(phase "$hlog" save)" \
    -v closing="$(phase "$hlog" close)" '
BEGIN {
    if (ht < 0.001) ht = 0.001
    share = tr / ht
    printf "drawing: %s\n", file
    printf "  %d entities, %d layers, %d mapped onto %d targets, %d paper space layouts\n",
           n, layers, mapped, targets, layouts
    printf "file size:          %10.1f MB (output %.1f MB)\n", size / 1e6, osize / 1e6
    printf "host time:          %10.3f s (best of %d, flags %d)\n", ht, runs, flags
    printf "  open %.3f s, translate %.3f s, save %.3f s, close %.3f s\n", opening, tr, save, closing
    printf "translation share:  %10.1f %% of the host time\n", 100 * share
    printf "host peak memory:   %10.1f MB = %.2fx file size\n", hkb * 1024 / 1e6, hkb * 1024 / size
    if (pt != "") {
        speed = pt / ht
        printf "ezdxf time:         %10.3f s (peak memory %.1f MB)\n", pt, pkb * 1024 / 1e6
        printf "speed ratio:        %10.1fx (ezdxf time / host time)\n", speed
    }
    if (check) printf "outputs checked:    %s\n", (checked ? "FAULTS (below)" : "ok: same layers and entities per layer, targets BYLAYER")
    print  "target: >= 30x faster, translating <= 25 % of the host time"
    if (pt != "") printf "speed:  %s\n", (speed >= 30 ? "PASS" : "MISS")
    printf "share:  %s\n", (share <= 0.25 ? "PASS" : "MISS")
}'
if [ -n "$peer_t" ]; then
    sed 's/^/ezdxf /' "$out/translate_ezdxf.log"
fi
if [ "$checked" != 0 ]; then
    echo "translate.sh: the outputs do not check out:" >&2
    cat "$out/translate_check.log" >&2
    exit 1
fi
