#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the application and launches it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$(nproc)" --target NIRK_Standalone

exec build/release/app/NIRK_artefacts/Release/Standalone/NIRK "$@"
