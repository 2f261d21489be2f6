#!/usr/bin/python3
"""Benchmark peer: load a DXF file with ezdxf and save it again.

    ezdxf_peer.py IN.dxf OUT.dxf
"""
import sys

import ezdxf


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    doc = ezdxf.readfile(sys.argv[1])
    doc.saveas(sys.argv[2])


if __name__ == "__main__":
    main()
