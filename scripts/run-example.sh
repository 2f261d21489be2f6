#!/usr/bin/env bash
# The main job on the bundled example: opens examples/plan.dxf in the host
# with the Stratmap module, shows its current layer and saves it to
# build/example/plan.dxf.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
mkdir -p build/example
build/bin/brimlo examples/plan.dxf -c '(getvar "CLAYER")' -o build/example/plan.dxf
