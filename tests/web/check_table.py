#!/usr/bin/env python3
"""Reads the mapping table that the browser test saved with Python's csv
module, as a spreadsheet would: the header, then one row per source name or
pattern, each with its target's properties.

usage: check_table.py TABLE
"""
import csv
import sys

with open(sys.argv[1], newline="", encoding="utf-8") as f:
    rows = [(r["source"], r["target"], r["colour"], r["linetype"], r["lineweight"], r["transparency"],
             r["description"]) for r in csv.DictReader(f)]
# The pattern rules' targets first, each with its names and then its patterns.
expected = [
    ("Door", "A-DOOR", "3", "DASHED", "25", "0", "Doors"),
    ("D*", "A-DOOR", "3", "DASHED", "25", "0", "Doors"),
    ("window", "A-GLAZ", "4", "Continuous", "18", "30", "Glazing"),
    ("w*", "A-GLAZ", "4", "Continuous", "18", "30", "Glazing"),
    ("wall", "A-WALL", "7", "Continuous", "50", "0", "Walls, outer and inner"),
]
if rows != expected:
    print("check_table: the rows read:\n" + "\n".join(map(str, rows)))
    sys.exit(1)
print("check_table: the saved table reads as expected")
