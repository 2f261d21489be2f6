"""Prints what python3-ezdxf reads of a mapping file: its version, then one
line per layer: name, colour, linetype, line weight, transparency and the
source names of its BMSTRATMAP extended data (group 1000, in order), then the
audit's error and fix counts."""
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
print(f"version {doc.dxfversion} appid {'BMSTRATMAP' in doc.appids}")
for layer in doc.layers:
    names = []
    if layer.has_xdata("BMSTRATMAP"):
        names = [value for code, value in layer.get_xdata("BMSTRATMAP") if code == 1000]
    print(f"{layer.dxf.name}|{layer.dxf.color}|{layer.dxf.linetype}|{layer.dxf.lineweight}|"
          f"{layer.transparency:.2f}|{','.join(names)}")
auditor = doc.audit()
print(f"audit errors {len(auditor.errors)} fixes {len(auditor.fixes)}")
