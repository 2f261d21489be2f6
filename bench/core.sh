#!/usr/bin/env bash
# Core benchmark: the memory and speed of the host's drawing database against
# the size of the file, a minimal tokenizer over the same bytes and ezdxf
# doing the same work, all in the same run.
#
#   bench/core.sh [N]          N entities, default 1000000
#   bench/core.sh --quick      20,000 entities, one run: checks that the
#                              benchmark works (its verdicts mean little at
#                              that size, where fixed costs dominate)
#
# Figures, each a ratio with PASS or FAIL against its target:
#   round trip peak memory / file size           <= 2.0
#   translation peak memory / file size          <= 2.0
#   open phase / tokenizer, on both drawings     <= 2.0
#   save after translating / plain save          <= 1.5
#   undo on / undo off peak memory of a session
#   of 20 inputs each setting a system variable  <= 1.2
#
# Environment: BRIMLO    host binary (default: build/bin/brimlo)
#              TOKENIZE  the tokenizer (default: build/bin/brimlo_tokenize_bench)
#              N         entities (when not given as the argument)
#              UNDO_N    entities of the undo session's drawing (default 3N/10)
#              RUNS      rounds of the host steps and the tokenizer; the best
#                        time and the highest peak count (default 5)
#              PEER      0 skips ezdxf (default 1)
#              FLAGS     flags of the scripted translation (default 15)
#              PYTHON    python with ezdxf (default /usr/bin/python3)
#              TIME_BIN  GNU time for peak memory (default /usr/bin/time;
#                        without it getrusage is used)
set -euo pipefail

quick=0
if [ "${1:-}" = "--quick" ]; then
    quick=1
    shift
fi
here=$(cd "$(dirname "$0")" && pwd)
if [ "$quick" = 1 ]; then
    N=${1:-20000}
    RUNS=${RUNS:-1}
else
    N=${1:-${N:-1000000}}
    RUNS=${RUNS:-5}
fi
UNDO_N=${UNDO_N:-$((N * 3 / 10 > 1000 ? N * 3 / 10 : 1000))}
BRIMLO=${BRIMLO:-$here/../build/bin/brimlo}
TOKENIZE=${TOKENIZE:-$here/../build/bin/brimlo_tokenize_bench}
PEER=${PEER:-1}
FLAGS=${FLAGS:-15}
PY=${PYTHON:-/usr/bin/python3}
TIME_BIN=${TIME_BIN:-/usr/bin/time}
UNDO_INPUTS=20
out=$here/out
mkdir -p "$out"

for tool in "$BRIMLO" "$TOKENIZE"; do
    if [ ! -x "$tool" ]; then
        echo "core.sh: not found: $tool (build it, or set BRIMLO and TOKENIZE)" >&2
        exit 2
    fi
done

# measure LOG CMD... and fail STEP LOG.
. "$here/measure.sh"

# The drawings, cached under the names run.sh and translate.sh give them.
plain_drawing() {
    local f=$out/drawing_${1}_1000.dxf
    if [ ! -s "$f" ] || [ "$here/make_drawing.py" -nt "$f" ]; then
        "$PY" "$here/make_drawing.py" "$f.tmp" --entities "$1" --layers 1000 >/dev/null
        mv "$f.tmp" "$f"
    fi
    echo "$f"
}
round=$(plain_drawing "$N")
undo_in=$(plain_drawing "$UNDO_N")
tr_stem=$out/translate_${N}_2000_1000_250_3
tr_in=$tr_stem.dxf
std=${tr_stem}_std.dxf
if [ ! -s "$tr_in" ] || [ ! -s "$std" ] || [ "$here/make_translate_drawing.py" -nt "$tr_in" ]; then
    "$PY" "$here/make_translate_drawing.py" "$tr_in.tmp" "$std" --entities "$N" --layers 2000 \
        --mapped 1000 --targets 250 --layouts 3 >/dev/null
    mv "$tr_in.tmp" "$tr_in"
fi

# Best times (lowest) and peaks (highest) of the runs, by name.
declare -A best peak
keep_best() { if [ -z "${best[$1]:-}" ] || awk -v a="$2" -v b="${best[$1]}" 'BEGIN { exit !(a < b) }'; then best[$1]=$2; fi; }
keep_peak() { if [ "$2" -gt "${peak[$1]:-0}" ]; then peak[$1]=$2; fi; }

# phase LOG NAME: the seconds of the host's "timing: NAME SECONDS s ..." lines.
phase() {
    awk -v p="$2" '$1 == "timing:" && $2 == p { s += $3; n++ } END { if (n) printf "%.6f\n", s; else exit 1 }' "$1"
}

# run_host NAME DRAWING LOG ARGS...: one host run; keeps its peak and save
# phase under NAME and its open phase under the drawing's name, so that every
# run that opens a drawing counts towards its best open time.
run_host() {
    local name=$1 drawing=$2 log=$3 res t kb s
    shift 3
    res=$(measure "$log" "$BRIMLO" --timings "$@") || fail "host ($name)" "$log"
    read -r t kb <<<"$res"
    keep_peak "$name" "$kb"
    s=$(phase "$log" open) || fail "host ($name): no open phase in --timings" "$log"
    keep_best "$drawing.open" "$s"
    if s=$(phase "$log" save); then keep_best "$name.save" "$s"; fi
}

# tokenize NAME FILE: the tokenizer, best of two passes; keeps its time and peak.
tokenize() {
    local log=$out/core_tokenize.log res t kb
    res=$(measure "$log" "$TOKENIZE" "$2" 2) || fail "tokenizer" "$log"
    read -r t kb <<<"$res"
    keep_peak "$1" "$kb"
    keep_best "$1" "$(sed -n 's/^seconds=\([0-9.]*\) .*/\1/p' "$log")"
}

# saved FILE LOG: the host wrote a whole drawing.
saved() {
    if [ ! -s "$1" ] || ! tail -c 8 "$1" | grep -q EOF; then
        echo "core.sh: host output $1 is missing or does not end with EOF; the host said:" >&2
        cat "$2" >&2
        exit 1
    fi
}

# The undo session: UNDO Control, then inputs that each make another layer
# current (CLAYER, a system variable kept in the drawing), then UNDOCTL read
# back, which shows whether undo was on.
undo_session=()
for i in $(seq 1 "$UNDO_INPUTS"); do
    undo_session+=(-c "$(printf '(setvar "CLAYER" "L%04d")' "$i")")
done
undo_session+=(-c '(getvar "UNDOCTL")')

call="(NOVI-STRATMAP \"$std\" $FLAGS)"
for r in $(seq "$RUNS"); do
    # The steps alternate, so that each ratio's two sides see the same machine.
    rm -f "$out/core_round_out.dxf" "$out/core_plain_out.dxf" "$out/core_translate_out.dxf"
    run_host round round "$out/core_round.log" "$round" -o "$out/core_round_out.dxf"
    saved "$out/core_round_out.dxf" "$out/core_round.log"
    tokenize tok.round "$round"
    run_host plain tr "$out/core_plain.log" "$tr_in" -o "$out/core_plain_out.dxf"
    saved "$out/core_plain_out.dxf" "$out/core_plain.log"
    run_host translate tr "$out/core_translate.log" "$tr_in" -c "$call" -o "$out/core_translate_out.dxf"
    saved "$out/core_translate_out.dxf" "$out/core_translate.log"
    if ! grep -qx 'T' "$out/core_translate.log" || ! grep -qx 'STD-0001' "$out/core_translate_out.dxf"; then
        fail "the translation $call (no T, or no target layer in its output)" "$out/core_translate.log"
    fi
    tokenize tok.translate "$tr_in"
    run_host undo_off undo "$out/core_undo_off.log" "$undo_in" -c "UNDO C N" "${undo_session[@]}"
    grep -qx '0' "$out/core_undo_off.log" || fail "the session with undo off (UNDOCTL is not 0)" "$out/core_undo_off.log"
    run_host undo_on undo "$out/core_undo_on.log" "$undo_in" -c "UNDO C A" "${undo_session[@]}"
    grep -qx '1' "$out/core_undo_on.log" || fail "the session with undo on (UNDOCTL is not 1)" "$out/core_undo_on.log"
    tokenize tok.undo "$undo_in"
done

# ezdxf: the same round trip, a plain load and save of the translation
# drawing, and the translation; its read and save phases from its own clock.
peer_phase() { sed -n "s/^$2 \([0-9.]*\) s$/\1/p" "$1"; }
if [ "$PEER" != 0 ]; then
    res=$(measure "$out/core_ezdxf_round.log" "$PY" "$here/ezdxf_peer.py" "$round" "$out/core_ezdxf_round.dxf") \
        || fail "ezdxf peer (round trip)" "$out/core_ezdxf_round.log"
    read -r _ kb <<<"$res"
    peak[ez.round]=$kb
    best[ez.round.open]=$(peer_phase "$out/core_ezdxf_round.log" read)
    res=$(measure "$out/core_ezdxf_plain.log" "$PY" "$here/ezdxf_peer.py" "$tr_in" "$out/core_ezdxf_plain.dxf") \
        || fail "ezdxf peer (plain save)" "$out/core_ezdxf_plain.log"
    best[ez.tr.open]=$(peer_phase "$out/core_ezdxf_plain.log" read)
    best[ez.plain.save]=$(peer_phase "$out/core_ezdxf_plain.log" save)
    res=$(measure "$out/core_ezdxf_translate.log" "$PY" "$here/ezdxf_translate_peer.py" "$tr_in" "$std" \
        "$out/core_ezdxf_translate.dxf") || fail "ezdxf peer (translation)" "$out/core_ezdxf_translate.log"
    read -r _ kb <<<"$res"
    peak[ez.translate]=$kb
    keep_best ez.tr.open "$(peer_phase "$out/core_ezdxf_translate.log" read)"
    best[ez.translate.save]=$(peer_phase "$out/core_ezdxf_translate.log" save)
    rm -f "$out/core_ezdxf_round.dxf" "$out/core_ezdxf_plain.dxf" "$out/core_ezdxf_translate.dxf"
fi

# The report: one block per figure, the host first, then its peers.
passes=0
fails=0
mb() { awk -v kb="$1" 'BEGIN { printf "%.1f", kb * 1024 / 1e6 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / (b > 0 ? b : 1e-9) }'; }
verdict() {
    if awk -v r="$2" -v t="$3" 'BEGIN { exit !(r <= t) }'; then
        passes=$((passes + 1))
        printf '  target: %s <= %s: PASS\n' "$1" "$3"
    else
        fails=$((fails + 1))
        printf '  target: %s <= %s: FAIL\n' "$1" "$3"
    fi
}
# memory_figure TITLE FILE HOST_KEY TOKENIZER_KEY EZDXF_KEY
memory_figure() {
    local size r
    size=$(stat -c %s "$2")
    r=$(ratio "$((peak[$3] * 1024))" "$size")
    printf '%s: peak memory / file size (%s MB)\n' "$1" "$(awk -v s="$size" 'BEGIN { printf "%.1f", s / 1e6 }')"
    printf '  host      %10s MB  %6sx\n' "$(mb "${peak[$3]}")" "$r"
    if [ -n "${peak[$5]:-}" ]; then
        printf '  ezdxf     %10s MB  %6sx\n' "$(mb "${peak[$5]}")" "$(ratio "$((peak[$5] * 1024))" "$size")"
    fi
    printf '  tokenizer %10s MB  %6sx\n' "$(mb "${peak[$4]}")" "$(ratio "$((peak[$4] * 1024))" "$size")"
    verdict "host peak / file size" "$r" 2.0
}
# open_figure TITLE DRAWING TOKENIZER_KEY EZDXF_DRAWING
open_figure() {
    local r
    r=$(ratio "${best[$2.open]}" "${best[$3]}")
    printf '%s: open time / tokenizer time\n' "$1"
    printf '  host      %10.3f s  %6sx\n' "${best[$2.open]}" "$r"
    if [ -n "${best[$4.open]:-}" ]; then
        printf '  ezdxf     %10.3f s  %6sx\n' "${best[$4.open]}" "$(ratio "${best[$4.open]}" "${best[$3]}")"
    fi
    printf '  tokenizer %10.3f s  %6sx\n' "${best[$3]}" 1.00
    verdict "host open / tokenizer" "$r" 2.0
}

echo "core benchmark: host $BRIMLO"
echo "  $N entities, best time and highest peak of $RUNS rounds; ezdxf runs once$([ "$PEER" = 0 ] && echo ' (skipped: PEER=0)')"
[ "$quick" = 1 ] && echo "  quick mode: fixed costs dominate at this size, the verdicts only show that the benchmark runs"
echo "drawings: $round"
echo "          $tr_in (standards $std)"
echo "          $undo_in (undo session)"
memory_figure "round trip (brimlo IN -o OUT)" "$round" round tok.round ez.round
memory_figure "translation (brimlo IN -c '(NOVI-STRATMAP \"STD\" $FLAGS)' -o OUT)" "$tr_in" translate tok.translate \
    ez.translate
open_figure "opening the round trip drawing" round tok.round ez.round
open_figure "opening the translation drawing" tr tok.translate ez.tr

r=$(ratio "${best[translate.save]}" "${best[plain.save]}")
echo "saving the translation drawing: save after translating / plain save"
printf '  host      %10.3f s / %.3f s  %6sx\n' "${best[translate.save]}" "${best[plain.save]}" "$r"
if [ -n "${best[ez.translate.save]:-}" ]; then
    printf '  ezdxf     %10.3f s / %.3f s  %6sx\n' "${best[ez.translate.save]}" "${best[ez.plain.save]}" \
        "$(ratio "${best[ez.translate.save]}" "${best[ez.plain.save]}")"
fi
printf '  tokenizer %10.3f s (%sx of it for the plain save, %sx after translating)\n' "${best[tok.translate]}" \
    "$(ratio "${best[plain.save]}" "${best[tok.translate]}")" "$(ratio "${best[translate.save]}" "${best[tok.translate]}")"
verdict "host save after translating / plain save" "$r" 1.5

usize=$(stat -c %s "$undo_in")
r=$(ratio "${peak[undo_on]}" "${peak[undo_off]}")
printf 'undo: %d inputs each setting CLAYER, %d entities (%s MB): peak undo on / undo off\n' \
    "$UNDO_INPUTS" "$UNDO_N" "$(awk -v s="$usize" 'BEGIN { printf "%.1f", s / 1e6 }')"
printf '  host undo off %10s MB  (%sx file size)\n' "$(mb "${peak[undo_off]}")" \
    "$(ratio "$((peak[undo_off] * 1024))" "$usize")"
printf '  host undo on  %10s MB  (%sx file size)  %6sx undo off\n' "$(mb "${peak[undo_on]}")" \
    "$(ratio "$((peak[undo_on] * 1024))" "$usize")" "$r"
printf '  tokenizer     %10s MB  (%sx file size); ezdxf keeps no undo\n' "$(mb "${peak[tok.undo]}")" \
    "$(ratio "$((peak[tok.undo] * 1024))" "$usize")"
verdict "host undo on / undo off" "$r" 1.2

echo "figures: $passes PASS, $fails FAIL"
