#!/usr/bin/env bash
# The main job on the bundled example: opens examples/plan.dxf in the host and
# saves it to build/example/plan.dxf.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
mkdir -p build/example
build/bin/brimlo examples/plan.dxf -o build/example/plan.dxf
echo "saved build/example/plan.dxf"
