#!/usr/bin/python3
"""Check translated drawings against the standards file and each other.

    translate_check.py STANDARDS.dxf OUT.dxf [OUT.dxf ...]

Streams each ASCII DXF file's tags (fast enough for a million entities) and
gathers the layer table's names and, per layer, the entities of the BLOCKS
and ENTITIES sections. A file passes when every target layer is in its layer
table, no mapped source layer is left and no entity sits on one, and no
entity on a target layer keeps its own colour, true colour, colour name,
linetype or transparency. With several files the layer tables and the
per-layer entity counts must also be the same. Prints one line per file;
exits 1 on the first fault.
"""
import os
import sys
from collections import Counter

import ezdxf

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_translate_drawing import APPID  # noqa: E402

OVERRIDES = {"6", "62", "420", "430", "440"}


def read_mapping(path):
    """({TARGET}, {SOURCE})"""
    targets, sources = set(), set()
    for layer in ezdxf.readfile(path).layers:
        if layer.has_xdata(APPID):
            targets.add(layer.dxf.name.upper())
            sources.update(t.value.upper() for t in layer.get_xdata(APPID) if t.code == 1000)
    return targets, sources


def scan(path, targets):
    """(layer table names, Counter of entities per layer, entities on a
    target layer with overrides)"""
    layers, per_layer = set(), Counter()
    overridden = 0
    section = table = None
    in_entity = common = False
    layer = None
    own = False

    def finish():
        nonlocal overridden
        if layer is not None:
            per_layer[layer] += 1
            if own and layer in targets:
                overridden += 1

    with open(path, encoding="utf-8", errors="replace", newline=None) as f:
        it = iter(f)
        for code in it:
            code = code.strip()
            value = next(it).rstrip("\r\n")
            if code == "0":
                if in_entity:
                    finish()
                in_entity = common = own = False
                layer = None
                if value == "SECTION":
                    section = None
                elif value == "ENDSEC":
                    section = None
                elif value == "TABLE":
                    table = ""
                elif section in ("BLOCKS", "ENTITIES"):
                    in_entity = True
                elif section == "TABLES" and value == "LAYER" and table == "LAYER":
                    table = "LAYER-ENTRY"
                continue
            if section is None and code == "2":
                section = value
            elif section == "TABLES":
                if table == "" and code == "2":
                    table = value
                elif table == "LAYER-ENTRY" and code == "2":
                    layers.add(value.upper())
                    table = "LAYER"
            elif in_entity:
                if code == "100":
                    common = value == "AcDbEntity"
                elif common:
                    if code == "8":
                        layer = value.upper()
                    elif code in OVERRIDES:
                        if not ((code == "62" and value.strip() == "256")
                                or (code == "6" and value.upper() == "BYLAYER")):
                            own = True
    return layers, per_layer, overridden


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__.strip())
    targets, sources = read_mapping(sys.argv[1])
    first = None
    bad = False
    for path in sys.argv[2:]:
        layers, per_layer, overridden = scan(path, targets)
        faults = []
        if targets - layers:
            faults.append("%d target layers missing" % len(targets - layers))
        if sources & layers:
            faults.append("%d source layers left" % len(sources & layers))
        on_sources = sum(n for name, n in per_layer.items() if name in sources)
        if on_sources:
            faults.append("%d entities on source layers" % on_sources)
        if overridden:
            faults.append("%d entities on target layers keep own properties" % overridden)
        if first is not None:
            if layers != first[0]:
                faults.append("layer table differs from %s (%d names not in both)"
                              % (first[2], len(layers ^ first[0])))
            if per_layer != first[1]:
                diff = {k for k in set(per_layer) | set(first[1]) if per_layer[k] != first[1][k]}
                faults.append("entity counts differ from %s on %d layers, e.g. %s"
                              % (first[2], len(diff), sorted(diff)[:3]))
        else:
            first = (layers, per_layer, path)
        on_targets = sum(n for name, n in per_layer.items() if name in targets)
        print("%s: %d layers, %d entities, %d on target layers: %s"
              % (path, len(layers), sum(per_layer.values()), on_targets,
                 "; ".join(faults) if faults else "ok"))
        bad = bad or bool(faults)
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
