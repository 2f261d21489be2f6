#!/usr/bin/env bash
# Files past 4 GiB (a check by hand, not a test: it writes 3 such files).
#
#   bench/big_file.sh [GIB]     GIB of text before the entities, default 4.5
#
# A drawing whose 10,000 entities all stand past 4 GiB (make_big_drawing.py) is
# read and saved (brimlo IN -o OUT), and opened partially on two of its layers
# and saved: both saved files must be the input byte for byte. Then a copy of
# it, every entity's layer mapped to another, is translated with the Stratmap
# module: the saved file must hold the entities on their new layers. Exits 0
# when all of it holds. Environment: BRIMLO (default build/bin/brimlo), PYTHON.
set -euo pipefail

GIB=${1:-4.5}
here=$(cd "$(dirname "$0")" && pwd)
BRIMLO=${BRIMLO:-$here/../build/bin/brimlo}
PY=${PYTHON:-/usr/bin/python3}
out=$here/out/big
mkdir -p "$out"
trap 'rm -f "$out"/*.dxf' EXIT

"$BRIMLO" -o "$out/base.dxf" >/dev/null
"$PY" "$here/make_big_drawing.py" "$out/base.dxf" "$out/in.dxf" --gib "$GIB"
size=$(stat -c %s "$out/in.dxf")
echo "drawing: $out/in.dxf ($size bytes)"
[ "$size" -gt 4294967296 ] || { echo "big_file.sh: the drawing is not past 4 GiB" >&2; exit 1; }

check_same() {
    if cmp -s "$out/in.dxf" "$1"; then echo "$2: saved unchanged: PASS"
    else echo "$2: saved file differs from the input: FAIL"; cmp "$out/in.dxf" "$1" | head -1; exit 1; fi
}
t0=$(date +%s%N)
"$BRIMLO" -q "$out/in.dxf" -o "$out/out.dxf"
t1=$(date +%s%N)
echo "read and save: $(( (t1 - t0) / 1000000 )) ms"
check_same "$out/out.dxf" "full open"
rm -f "$out/out.dxf"
"$BRIMLO" -q --partial-layers L1,L2 "$out/in.dxf" -o "$out/partial.dxf"
check_same "$out/partial.dxf" "partial open"
rm -f "$out/partial.dxf"

# The translation moves entities that stand past 4 GiB: their spans must be their own.
std=$out/std.dxf
"$PY" - "$std" <<'PYEOF'
import sys, ezdxf
doc = ezdxf.new("R2018")
doc.appids.add("BMSTRATMAP")
for i in range(10):
    doc.layers.add(f"STD-L{i}").set_xdata("BMSTRATMAP", [(1000, f"L{i}")])
doc.saveas(sys.argv[1])
PYEOF
"$BRIMLO" -q "$out/in.dxf" --support-path "$out" -c '(NOVI-STRATMAP "std.dxf" 7)' -o "$out/translated.dxf"
"$PY" - "$out/translated.dxf" <<'PYEOF'
import collections, sys
counts, code, layer, typ = collections.Counter(), None, None, None
with open(sys.argv[1], encoding="utf-8", errors="replace") as f:
    section = None
    for n, line in enumerate(f):
        line = line.rstrip("\n")
        if n % 2 == 0:
            code = line.strip()
            continue
        if code == "2" and typ == "SECTION":
            section = line
        if code == "0":
            typ = line
        if section == "ENTITIES" and typ == "LINE" and code == "8":
            counts[line] += 1
ok = sorted(counts) == [f"STD-L{i}" for i in range(10)] and sum(counts.values()) == 10000
print(f"translation: {sum(counts.values())} lines on {len(counts)} layers: {'PASS' if ok else 'FAIL'}")
sys.exit(0 if ok else 1)
PYEOF
