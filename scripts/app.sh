#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the application and launches it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$(nproc)"

APP=$(find build/release -type f -name NIRK -perm -u+x -path '*Standalone*' | head -n 1)
if [ -z "$APP" ]; then
  echo "The application is not built yet: only the engine library and its tests exist so far."
  exit 0
fi
exec "$APP" "$@"
