#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need
# (GNU parallel for the batch across machines and its test),
# skipping those already installed.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  googletest libgtest-dev libgmock-dev
  libcpp-httplib-dev nlohmann-json3-dev zlib1g-dev
  python3 python3-ezdxf
  librecad
  time
  parallel
  chromium
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node.js and npm for the browser tests: Debian's, unless the machine has them already.
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)

if [ ${#missing[@]} -ne 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "installing: ${missing[*]}" >&2
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

# The browser tests' driver (playwright-core) from the npm registry, as the lock file pins it.
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ -f "$root/tests/web/package-lock.json" ] && [ ! -d "$root/tests/web/node_modules/playwright-core" ]; then
  npm ci --prefix "$root/tests/web" --no-audit --no-fund >&2
fi
