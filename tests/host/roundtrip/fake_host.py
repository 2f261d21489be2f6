#!/usr/bin/python3
"""Stand-in for the Brimlo binary: fake_host.py IN.dxf -o OUT.dxf

Copies a drawing by reading and re-writing it with ezdxf, which is not fully
lossless; it only serves to try the round-trip scripts without the host.
"""
import sys

import ezdxf


def main(argv):
    if len(argv) != 4 or argv[2] != "-o":
        print("usage: fake_host.py IN.dxf -o OUT.dxf", file=sys.stderr)
        return 2
    ezdxf.options.write_fixed_meta_data_for_testing = True  # keep meta data
    ezdxf.readfile(argv[1]).saveas(argv[3])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
