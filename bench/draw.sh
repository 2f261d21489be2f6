#!/usr/bin/env bash
# Drawing-view benchmark: the host's SVG of model space against ezdxf's
# drawing add-on on the same drawing, and the browser painting the host's SVG.
#
#   bench/draw.sh [N]        N entities, default 100000
#
# Environment: DRAW_BENCH  the host's tool (default: build/bin/brimlo_draw_bench)
#              RUNS        host and browser runs, the best counts (default 3)
#              PYTHON      python with ezdxf (default /usr/bin/python3)
#              NODE        node (default: node on PATH)
#              PEER=0      skips ezdxf, BROWSER=0 the browser
set -euo pipefail

N=${1:-100000}
here=$(cd "$(dirname "$0")" && pwd)
DRAW_BENCH=${DRAW_BENCH:-$here/../build/bin/brimlo_draw_bench}
RUNS=${RUNS:-3}
PY=${PYTHON:-/usr/bin/python3}
NODE=${NODE:-node}
out=$here/out
mkdir -p "$out"

if [ ! -x "$DRAW_BENCH" ]; then
    echo "draw.sh: host tool not found: $DRAW_BENCH (build the target brimlo_draw_bench, or set DRAW_BENCH)" >&2
    exit 2
fi

in=$out/draw_${N}.dxf
if [ ! -s "$in" ] || [ "$here/make_draw_drawing.py" -nt "$in" ]; then
    "$PY" "$here/make_draw_drawing.py" "$in.tmp" --entities "$N"
    mv "$in.tmp" "$in"
fi

fail() {
    echo "draw.sh: $1 failed; its output:" >&2
    cat "$2" >&2
    exit 1
}
# value KEY LOG: the number after KEY= in the log.
value() { sed -n "s/.*\\b$1=\\([0-9.]*\\).*/\\1/p" "$2" | tail -n 1; }

host_svg=$out/draw_host.svg
"$DRAW_BENCH" "$in" "$host_svg" "$RUNS" >"$out/draw_host.log" 2>&1 || fail "host" "$out/draw_host.log"
host_read=$(value read_s "$out/draw_host.log")
host_svg_s=$(value svg_s "$out/draw_host.log")
host_bytes=$(value bytes "$out/draw_host.log")

peer_svg_s=""
if [ "${PEER:-1}" != 0 ]; then
    "$PY" "$here/draw_peer.py" "$in" "$out/draw_peer.svg" >"$out/draw_peer.log" 2>&1 || fail "ezdxf" "$out/draw_peer.log"
    peer_read=$(value read_s "$out/draw_peer.log")
    peer_svg_s=$(value svg_s "$out/draw_peer.log")
    peer_bytes=$(value bytes "$out/draw_peer.log")
fi

paint_s=""
if [ "${BROWSER:-1}" != 0 ]; then
    # playwright-core comes with the browser tests' packages.
    if [ ! -d "$here/../tests/web/node_modules/playwright-core" ]; then
        npm ci --prefix "$here/../tests/web" --no-audit --no-fund >"$out/draw_npm.log" 2>&1 || fail "npm ci" "$out/draw_npm.log"
    fi
    (cd "$here" && "$NODE" draw_browser.mjs "$host_svg" "$RUNS") >"$out/draw_browser.log" 2>&1 ||
        fail "the browser" "$out/draw_browser.log"
    paint_s=$(value paint_s "$out/draw_browser.log")
    elements=$(value elements "$out/draw_browser.log")
    texts_shown=$(sed -n 's/^texts_shown=//p' "$out/draw_browser.log")
fi

size=$(stat -c %s "$in")
echo "drawing: $N entities, $(awk -v b="$size" 'BEGIN { printf "%.1f MB", b / 1e6 }') ($in)"
echo "host:    read ${host_read} s, SVG ${host_svg_s} s, $(awk -v b="$host_bytes" 'BEGIN { printf "%.1f MB", b / 1e6 }')"
if [ -n "$peer_svg_s" ]; then
    echo "ezdxf:   read ${peer_read} s, SVG ${peer_svg_s} s, $(awk -v b="$peer_bytes" 'BEGIN { printf "%.1f MB", b / 1e6 }')"
    awk -v p="$peer_svg_s" -v h="$host_svg_s" 'BEGIN { printf "ratio:   ezdxf/host SVG %.1fx\n", p / h }'
fi
if [ -n "$paint_s" ]; then
    echo "browser: parsed to painted ${paint_s} s (${elements} elements; texts drawn: ${texts_shown}, the rest under 2 px high)"
    awk -v h="$host_svg_s" -v b="$paint_s" 'BEGIN {
        t = h + b
        printf "drawn:   host SVG + browser %.3f s, target under 2 s: %s\n", t, (t < 2 ? "PASS" : "MISS")
    }'
fi
