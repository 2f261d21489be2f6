#!/usr/bin/env bash
# The main job on the bundled example: translates a copy of examples/plan.dxf
# in build/example/ to the office standard examples/office.dws with the
# Stratmap module, saves it and writes the translation log beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
mkdir -p build/example
cp examples/plan.dxf build/example/plan.dxf
rm -f build/example/plan.log
build/bin/brimlo build/example/plan.dxf --support-path examples \
  -c '(NOVI-STRATMAP "office.dws" 15)' --save
echo "Translated build/example/plan.dxf; log: build/example/plan.log"
