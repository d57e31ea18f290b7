#!/usr/bin/env bash
# Takes the README's picture: builds the application and the application tests' helpers, runs
# the application headless with a fresh state, in Swedish, with its audio output paced at the
# device rate (so the wheel and the strip show the same moment), and writes its window as a PNG.
#
#   bash scripts/screenshot.sh [FILE]    # FILE defaults to docs/screenshot.png
set -euo pipefail
cd "$(dirname "$0")/.."

OUT=$(realpath -m "${1:-docs/screenshot.png}")
mkdir -p "$(dirname "$OUT")"

bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$(nproc)" --target NIRK_Standalone x_window paced_drain editor_shot

B=build/release
bash tests/app/run_app.sh "$B/app/NIRK_artefacts/Release/Standalone/NIRK" "$B/tests/app/x_window" \
  "$B/tests/app/paced_drain" "$B/tests/app/artefacts" readme_picture \
  --language sv "$B/tests/app/editor_shot" --picture "$OUT"
