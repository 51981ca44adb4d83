#!/usr/bin/env bash
# measure_all.sh -- every figure of docs/performance.md in one run: builds the
# release binaries with the benchmarks, then runs the benchmarks and the
# measurement scripts, each into OUT (default build/perf-results).
#
#   bench/measure_all.sh [OUT]
#
# Needs what ./dev installs, and python3. Takes about ten minutes; keep the
# machine otherwise idle, the figures are wall-clock and processor times.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/perf-results}
mkdir -p "$out"
command -v python3 >/dev/null || { echo "measure_all: python3 is missing (apt-get install python3)" >&2; exit 1; }

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DWOBBLIX_TESTS=OFF -DWOBBLIX_BENCH=ON >/dev/null
ninja -C build/release wobblix wobblix_bench

bin=build/release/wobblix
bench=build/release/wobblix_bench
python3 bench/full_pictures.py >&2

echo "== logic (Google Benchmark)" >&2
"$bench" --benchmark_filter='BM_(Action|UpdateBtns|LevelStart|ActionShippedLevel|UpdateBtnsShippedLevel|HelpGeneratePath|IdleFrame|StartGame|LoadLayout)' \
  | tee "$out/logic.txt"
echo "== frames, placeholders" >&2
"$bench" --benchmark_filter='BM_(MenuFrame|CrossFadeFrame|LevelFirstFrame|IdleLoop)' | tee "$out/frames-placeholders.txt"
echo "== frames, full-size pictures" >&2
WOBBLIX_TEST_ASSETS=build/bench-assets/full "$bench" --benchmark_filter='BM_(CrossFadeFrame|LevelFirstFrame)' \
  | tee "$out/frames-full.txt"
echo "== start-up" >&2
python3 bench/measure_startup.py --binary "$bin" | tee "$out/startup.txt"
echo "== idle" >&2
python3 bench/measure_idle.py --binary "$bin" | tee "$out/idle.txt"
echo "== memory" >&2
python3 bench/measure_memory.py --binary "$bin" --json "$out/memory.json" | tee "$out/memory.txt"
