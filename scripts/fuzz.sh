#!/usr/bin/env bash
# Fuzzes the player's script language for SECONDS (default 600) with libFuzzer: the parser,
# the quoting round trip and every command's arguments, on the game. The corpus starts from
# the default scenario, cut into pieces of 40 lines, and the seeds in fuzz/seeds whole (among
# them a way into each game mode, which a piece cut from the middle would not reach); what
# the fuzzer learns is kept in
# build/fuzz/corpus between runs. A crash leaves its input in build/fuzz/ (crash-...): replay
# it with `build/fuzz/fuzz/script_fuzzer FILE`, or run it as a script with `stuntdrive FILE`.
#
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [SECONDS]   (a number above 0)" >&2
  exit 2
fi
./scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target script_fuzzer >/dev/null
corpus=build/fuzz/corpus
mkdir -p "$corpus"
for f in scenarios/default/*.play; do
  split -l 40 -d -a 3 "$f" "$corpus/$(basename "$f" .play)-"
done
for f in fuzz/seeds/*.play; do cp "$f" "$corpus/seed-$(basename "$f" .play)"; done
cd build/fuzz
# Leaks are the sanitizer tests' concern; here a run is stopped at its first fault.
ASAN_OPTIONS=detect_leaks=0 ./fuzz/script_fuzzer -max_total_time="$seconds" -max_len=4096 -timeout=20 \
  -print_final_stats=1 corpus 2>&1 | grep -v "^#[0-9]*.*\(NEW\|REDUCE\|pulse\)" || true
status=${PIPESTATUS[0]}
if ls crash-* timeout-* oom-* >/dev/null 2>&1; then
  echo "fuzz: the fuzzer found a fault; its input is in build/fuzz/:" >&2
  ls crash-* timeout-* oom-* >&2
  exit 1
fi
exit "$status"
