#!/usr/bin/python3
"""Benchmark peer: load a DXF file with ezdxf and save it again.

    ezdxf_peer.py IN.dxf OUT.dxf

Prints the phase times to stdout ("read S s", "save S s").
"""
import sys
import time

import ezdxf


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    t0 = time.perf_counter()
    doc = ezdxf.readfile(sys.argv[1])
    t1 = time.perf_counter()
    doc.saveas(sys.argv[2])
    t2 = time.perf_counter()
    print("read %.3f s" % (t1 - t0))
    print("save %.3f s" % (t2 - t1))


if __name__ == "__main__":
    main()
