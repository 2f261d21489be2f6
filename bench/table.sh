#!/usr/bin/env bash
# Mapping-table benchmark: how the scripted translation with a mapping table
# (.csv) grows with the table's rows, its patterns and the drawing's layers.
#
#   bench/table.sh
#
# Each series varies one count and keeps the others; each doubling must cost
# at most 2.5 times the time before (linear growth doubles it, a square gives
# 4). The time is the host's input phase (--timings) of
# (NOVI-STRATMAP "TABLE.csv" 7): reading the table, mapping by names and
# patterns, and the translation.
#
# Environment: BRIMLO  host binary (default: build/bin/brimlo)
#              RUNS    host runs, best time is kept (default 3)
#              PYTHON  python with ezdxf (default /usr/bin/python3)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
BRIMLO=${BRIMLO:-$here/../build/bin/brimlo}
RUNS=${RUNS:-3}
PY=${PYTHON:-/usr/bin/python3}
out=$here/out
mkdir -p "$out"
. "$here/measure.sh"
require_host table.sh

# input_phase LAYERS MAPPED PATTERNS: the best input phase of RUNS runs.
input_phase() {
    local stem=$out/table_${1}_${2}_${3} best="" r t log=$out/table.log
    if [ ! -s "$stem.dxf" ] || [ "$here/make_table_drawing.py" -nt "$stem.dxf" ]; then
        "$PY" "$here/make_table_drawing.py" "$stem.tmp.dxf" "$stem.csv" --layers "$1" --mapped "$2" --patterns "$3"
        mv "$stem.tmp.dxf" "$stem.dxf"
    fi
    for r in $(seq "$RUNS"); do
        if ! "$BRIMLO" --timings "$stem.dxf" -c "(NOVI-STRATMAP \"$stem.csv\" 7)" >"$log" 2>&1 ||
            ! grep -qxE 'T|nil' "$log"; then
            echo "table.sh: the host failed; its output:" >&2
            cat "$log" >&2
            exit 1
        fi
        t=$(awk '$1 == "timing:" && $2 == "input" { s += $3 } END { printf "%.3f\n", s }' "$log")
        if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
    done
    echo "$best"
}

# series TITLE "LAYERS MAPPED PATTERNS" ...
series() {
    local title=$1 prev="" verdict=PASS row l m p secs ratio
    shift
    echo "$title"
    for row in "$@"; do
        read -r l m p <<<"$row"
        secs=$(input_phase "$l" "$m" "$p")
        ratio="-"
        if [ -n "$prev" ]; then
            ratio=$(awk -v a="$secs" -v b="$prev" 'BEGIN { printf "%.2f", a / (b < 0.001 ? 0.001 : b) }')
            if awk -v r="$ratio" 'BEGIN { exit !(r > 2.5) }'; then verdict=FAIL; fi
        fi
        printf '  %8d layers %8d rows %6d patterns: %8.3f s  x%s\n' "$l" "$m" "$p" "$secs" "$ratio"
        prev=$secs
    done
    echo "  target: each doubling at most 2.5x the time before: $verdict"
}

echo "scripted translation with a mapping table (best of $RUNS, flags 7), host $BRIMLO"
series "rows: 200,000 layers" "200000 50000 0" "200000 100000 0" "200000 200000 0"
series "patterns: 20,000 layers, none mapped by name" "20000 0 200" "20000 0 400" "20000 0 800"
series "layers: 10,000 rows, 20 patterns" "50000 10000 20" "100000 10000 20" "200000 10000 20"
