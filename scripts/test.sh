#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs every test.
# First the engine tests under the address and undefined-behaviour sanitizers, then the
# whole suite of the release build (its CTest summary is the last thing printed).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

JOBS=$(nproc)

echo "== engine tests under sanitizers"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNIRK_ENGINE_ONLY=ON -DNIRK_SANITIZE=ON
cmake --build build/asan -j "$JOBS"
ctest --test-dir build/asan --output-on-failure -j "$JOBS"

echo "== all tests"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$JOBS"
ctest --test-dir build/release --output-on-failure -j "$JOBS"
