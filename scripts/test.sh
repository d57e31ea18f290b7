#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs every test.
# First the engine tests under the address and undefined-behaviour sanitizers, then the engine
# tests built by clang with every instruction of this machine's processor, then the framework
# side's tests (processor, language and editor: panels built, rebuilt and destroyed) under the
# same sanitizers, then the audio and message threads at work together under the thread
# sanitizer, then a bounded run of the state-restore fuzzer (clang, libFuzzer), then the
# whole suite of the release build (its CTest summary is the last thing printed).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

JOBS=$(nproc)

echo "== engine tests under sanitizers"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNIRK_ENGINE_ONLY=ON -DNIRK_SANITIZE=ON
cmake --build build/asan -j "$JOBS"
ctest --test-dir build/asan --output-on-failure -j "$JOBS"

echo "== engine tests built by clang for this machine's processor (-march=native)"
# Fused multiply-adds would change results here if the build allowed them.
cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=Release -DNIRK_ENGINE_ONLY=ON -DNIRK_BENCHMARKS=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-march=native
cmake --build build/native -j "$JOBS"
ctest --test-dir build/native --output-on-failure -j "$JOBS"

echo "== processor, language and editor tests under sanitizers"
cmake -S . -B build/asan-ui -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIRK_SANITIZE=ON -DNIRK_BENCHMARKS=OFF
cmake --build build/asan-ui -j "$JOBS" --target framework_tests
ctest --test-dir build/asan-ui --output-on-failure -j "$JOBS" -L framework

echo "== audio and message threads under the thread sanitizer"
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIRK_TSAN=ON -DNIRK_BENCHMARKS=OFF
cmake --build build/tsan -j "$JOBS" --target thread_tests
ctest --test-dir build/tsan --output-on-failure -L tsan

echo "== state restore fuzzing"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DNIRK_FUZZ=ON
cmake --build build/fuzz -j "$JOBS" --target state_fuzz
rm -rf build/fuzz/corpus && mkdir -p build/fuzz/corpus && cp fuzz/corpus/* build/fuzz/corpus/
if ! build/fuzz/fuzz/state_fuzz -runs=30000 -seed=1 -max_len=16384 -print_final_stats=1 \
     -artifact_prefix=build/fuzz/ build/fuzz/corpus >build/fuzz/fuzz.log 2>&1; then
  tail -n 40 build/fuzz/fuzz.log
  echo "state restore fuzzing FAILED (input kept in build/fuzz/)"
  exit 1
fi
grep -E "^(Done|stat::number_of_executed_units)" build/fuzz/fuzz.log

echo "== all tests"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$JOBS"
ctest --test-dir build/release --output-on-failure -j "$JOBS"
