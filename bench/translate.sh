#!/usr/bin/env bash
# Translation benchmark: the host's scripted layer translation against an
# ezdxf script doing the same work, on the same drawing in the same run.
#
#   bench/translate.sh [N]            N entities, default 1000000
#   bench/translate.sh --scale [N]    how the translation phase grows with the
#                                     layers, the entities and the mappings
#
# --scale runs the host alone on drawings that differ in one count at a time
# and prints the translation phase (the scripted call's time) of each, side by
# side: N entities (default 1000000) on 2,000 and on 50,000 layers (half of
# them mapped), with the target of at most 1.5 times the time at 50,000; then
# SCALE_ENTITIES entities (default 100000) on 250,000, 500,000 and 1,000,000
# layers, N/2 and N entities on 2,000 layers, and 50,000, 100,000 and 200,000
# mapped of 200,000 layers, each doubling with the target of at most 2.5 times
# the time before (linear growth doubles it; a square would give 4).
#
# Environment: BRIMLO   host binary (default: build/bin/brimlo)
#              LAYERS   layers in the drawing (default 2000)
#              MAPPED   of them mapped by the standards file (default 1000)
#              TARGETS  target layers of the standards file (default 250)
#              LAYOUTS  paper space layouts (default 3)
#              FLAGS    flags of the scripted call (default 15; 7 writes no log)
#              RUNS     host runs, the best time is kept (default 3; 5 with --scale)
#              PEER     0 skips the ezdxf run (default 1)
#              CHECK    0 skips checking the outputs (default 1)
#              PYTHON   python with ezdxf (default /usr/bin/python3)
#              TIME_BIN GNU time for peak memory (default /usr/bin/time;
#                       without it getrusage is used)
#              SCALE_ENTITIES  entities of the drawings whose layers or
#                       mappings grow (--scale; default 100000)
#              PAIR_RUNS  runs of each of the 2,000- and 50,000-layer
#                       drawings, alternating (--scale; default 7: the
#                       smaller drawing's time swings most on a shared machine)
set -euo pipefail

scale=0
if [ "${1:-}" = "--scale" ]; then
    scale=1
    shift
fi
N=${1:-1000000}
here=$(cd "$(dirname "$0")" && pwd)
BRIMLO=${BRIMLO:-$here/../build/bin/brimlo}
LAYERS=${LAYERS:-2000}
MAPPED=${MAPPED:-1000}
TARGETS=${TARGETS:-250}
LAYOUTS=${LAYOUTS:-3}
FLAGS=${FLAGS:-15}
RUNS=${RUNS:-$([ "$scale" = 1 ] && echo 5 || echo 3)}
PEER=${PEER:-1}
CHECK=${CHECK:-1}
PY=${PYTHON:-/usr/bin/python3}
TIME_BIN=${TIME_BIN:-/usr/bin/time}
out=$here/out
mkdir -p "$out"

# measure LOG CMD..., fail STEP LOG and require_host.
. "$here/measure.sh"
require_host translate.sh

# drawing N LAYERS MAPPED TARGETS: makes (or finds in the cache) the drawing
# and its standards file; sets $in and $std.
drawing() {
    local stem=$out/translate_${1}_${2}_${3}_${4}_${LAYOUTS}
    in=$stem.dxf
    std=${stem}_std.dxf
    if [ ! -s "$in" ] || [ ! -s "$std" ] || [ "$here/make_translate_drawing.py" -nt "$in" ]; then
        "$PY" "$here/make_translate_drawing.py" "$in.tmp" "$std" --entities "$1" --layers "$2" \
            --mapped "$3" --targets "$4" --layouts "$LAYOUTS"
        mv "$in.tmp" "$in"
    fi
}

# phase LOG NAME: seconds of the host's "timing: NAME SECONDS s ..." line.
phase() {
    awk -v p="$2" '$1 == "timing:" && $2 == p { s += $3 } END { printf "%.3f\n", s }' "$1"
}

# translation_run IN STD: the translation phase of one host run on IN with
# STD, without a log and without saving; fails unless the call answers T.
translation_run() {
    local log=$out/translate_scale.log
    "$BRIMLO" --timings "$1" -c "(NOVI-STRATMAP \"$2\" 7)" >"$log" 2>&1 || fail "host" "$log"
    grep -qx 'T' "$log" || fail "the scripted call (no T)" "$log"
    phase "$log" input
}
lower() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }

# translation_phase: the best translation phase of RUNS host runs on $in with $std.
translation_phase() {
    local best="" r
    for r in $(seq "$RUNS"); do best=$(lower "$(translation_run "$in" "$std")" "$best"); done
    echo "$best"
}

# series TITLE COUNT_NAME "N LAYERS MAPPED TARGETS" ...: the translation phase
# of each drawing and the ratio of each to the one before, against 2.5.
series() {
    local title=$1 what=$2 prev="" verdict=PASS row n l m t secs ratio
    shift 2
    echo "$title"
    for row in "$@"; do
        read -r n l m t <<<"$row"
        drawing "$n" "$l" "$m" "$t"
        secs=$(translation_phase)
        if [ -n "$prev" ]; then
            ratio=$(awk -v a="$secs" -v b="$prev" 'BEGIN { printf "%.2f", a / (b < 0.001 ? 0.001 : b) }')
            if awk -v r="$ratio" 'BEGIN { exit !(r > 2.5) }'; then verdict=FAIL; fi
        else
            ratio="-"
        fi
        printf '  %9d entities %9d layers %9d mapped %5d targets: translate %8.3f s  x%s\n' \
            "$n" "$l" "$m" "$t" "$secs" "$ratio"
        prev=$secs
    done
    echo "  target: each doubling of the $what at most 2.5x the time before: $verdict"
}

if [ "$scale" = 1 ]; then
    SE=${SCALE_ENTITIES:-100000}
    echo "translation phase (best of ${PAIR_RUNS:-7} for the first pair, then of $RUNS; flags 7), host $BRIMLO"
    # The two drawings alternate, so that both sides of the ratio see the same machine.
    drawing "$N" 2000 1000 250
    small_in=$in small_std=$std small=""
    drawing "$N" 50000 25000 250
    large=""
    for r in $(seq "${PAIR_RUNS:-7}"); do
        small=$(lower "$(translation_run "$small_in" "$small_std")" "$small")
        large=$(lower "$(translation_run "$in" "$std")" "$large")
    done
    awk -v n="$N" -v a="$small" -v b="$large" 'BEGIN {
        r = b / (a < 0.001 ? 0.001 : a)
        printf "same entities, more layers: %d entities\n", n
        printf "  %9d layers %9d mapped: translate %8.3f s\n", 2000, 1000, a
        printf "  %9d layers %9d mapped: translate %8.3f s\n", 50000, 25000, b
        printf "  ratio 50,000 / 2,000 layers: %.2f (target <= 1.5): %s\n", r, (r <= 1.5 ? "PASS" : "FAIL")
    }'
    series "layers: $SE entities, half the layers mapped" layers \
        "$SE 250000 125000 250" "$SE 500000 250000 250" "$SE 1000000 500000 250"
    series "entities: 2,000 layers" entities "$((N / 2)) 2000 1000 250" "$N 2000 1000 250"
    series "mappings: $SE entities on 200,000 layers" mappings \
        "$SE 200000 50000 250" "$SE 200000 100000 250" "$SE 200000 200000 250"
    exit 0
fi

drawing "$N" "$LAYERS" "$MAPPED" "$TARGETS"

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
