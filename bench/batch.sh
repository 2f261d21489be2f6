#!/usr/bin/env bash
# Batch benchmark: one batch of COUNT generated drawings translated by the
# scripted call with -j 1 and with -j 8, side by side in the same run; the
# speed-up (-j 1 time / -j 8 time) is the figure.
#
#   bench/batch.sh [COUNT]           COUNT drawings, default 200
#
# Environment: BRIMLO    host binary (default: build/bin/brimlo)
#              ENTITIES  entities of each drawing (default 20000)
#              VARIANTS  distinct drawings generated, copied round-robin into
#                        the batch (default 8)
#              JOBS      the parallel side's -j (default 8)
#              PYTHON    python with ezdxf (default /usr/bin/python3)
set -euo pipefail

COUNT=${1:-200}
here=$(cd "$(dirname "$0")" && pwd)
BRIMLO=${BRIMLO:-$here/../build/bin/brimlo}
ENTITIES=${ENTITIES:-20000}
VARIANTS=${VARIANTS:-8}
JOBS=${JOBS:-8}
PY=${PYTHON:-/usr/bin/python3}
out=$here/out
mkdir -p "$out"

. "$here/measure.sh"
require_host batch.sh

# The variants (cached, made again when the generator changes), each with
# the standard of its seed; the first one's standard serves them all (the
# others' layers overlap it), then the batch of copies.
std=$out/batch_${ENTITIES}_std_v1.dxf
for v in $(seq "$VARIANTS"); do
    d=$out/batch_${ENTITIES}_v$v.dxf
    if [ ! -s "$d" ] || [ ! -s "$out/batch_${ENTITIES}_std_v$v.dxf" ] || [ "$here/make_translate_drawing.py" -nt "$d" ]; then
        "$PY" "$here/make_translate_drawing.py" "$d.tmp" "$out/batch_${ENTITIES}_std_v$v.dxf" \
            --entities "$ENTITIES" --layers 200 --mapped 100 --targets 25 --layouts 1 --seed "$v" >/dev/null
        mv "$d.tmp" "$d"
    fi
done
drawings=$out/batch_drawings
rm -rf "$drawings"
mkdir -p "$drawings"
for i in $(seq "$COUNT"); do
    cp "$out/batch_${ENTITIES}_v$(( (i - 1) % VARIANTS + 1 )).dxf" "$drawings/$(printf 'd%04d' "$i").dxf"
done

# run JOBS: the batch into an output folder of its own; prints the wall seconds.
run() {
    local saved=$out/batch_out_j$1 log=$out/batch_j$1.log t0 t1
    rm -rf "$saved"
    t0=$(date +%s%N)
    (cd "$out" && "$BRIMLO" -q -r batch_drawings -c "(NOVI-STRATMAP \"$std\" 7)" --output-dir "$saved" \
        -j "$1" --report "$out/batch_j$1.csv") >"$log" 2>&1 || { echo "batch.sh: -j $1 failed:" >&2; cat "$log" >&2; exit 1; }
    t1=$(date +%s%N)
    local translated
    translated=$(grep -c ',translated,' "$out/batch_j$1.csv" || true)
    if [ "$translated" -ne "$COUNT" ]; then
        echo "batch.sh: -j $1 translated $translated of $COUNT drawings" >&2
        exit 1
    fi
    awk -v ns=$(( t1 - t0 )) 'BEGIN { printf "%.3f\n", ns / 1e9 }'
}

serial=$(run 1)
parallel=$(run "$JOBS")
echo "batch of $COUNT drawings, $ENTITIES entities each, $(nproc) processors, host $BRIMLO"
printf '  -j 1:  %8.3f s\n  -j %d:  %8.3f s\n' "$serial" "$JOBS" "$parallel"
awk -v a="$serial" -v b="$parallel" -v j="$JOBS" 'BEGIN { printf "  speed-up -j 1 / -j %d: %.2fx\n", j, a / b }'
