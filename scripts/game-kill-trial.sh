#!/usr/bin/env bash
# The whole game's kill trial: the player plays on a store file (the monkey, one event at a
# time, with `prefs` after each, so the printout confirms what the store holds) and is killed
# with SIGKILL at a random moment, again and again, each game starting on the file the last
# one left. After every kill the file must be sound (`--print-prefs` reads it) and hold every
# key the printout last confirmed, with that value, unless the kill came after a later event
# had begun (its writes are then the newer values: counted, not failed). Then what the game
# sells: as many kills in the middle of car purchases and as many in timed refuels (the
# tests' GameKillTrial, which runs 200 of each), after each of which a car must be unlocked
# exactly when its price was taken and no fuel stored that was not paid for.
#
#   scripts/game-kill-trial.sh [KILLS] [PRESET]     (default 1000, preset default)
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-1000}"
preset="${2:-default}"
if ! [[ "$kills" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [KILLS] [PRESET]   (KILLS a number above 0)" >&2
  exit 2
fi
./scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target stuntdrive stuntdrive_tests >/dev/null
player="$(pwd)/build/$preset/stuntdrive"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
store="$work/preferences.db"

exact=0 newer=0 finished=0 killed=0
for ((i = 1; killed < kills; i++)); do
  script="$work/trial.play"
  awk -v i="$i" 'BEGIN { for (j = 1; j <= 3000; j++) printf "prefs\nmonkey %d 1\n", i * 3000 + j }' >"$script"
  # Line-buffered, so that what the printout shows is what the player had done.
  stdbuf -oL "$player" --prefs "$store" "$script" >"$work/out" 2>&1 &
  pid=$!
  sleep "0.$(printf '%03d' $((RANDOM % 90 + 5)))"
  kill -9 "$pid" 2>/dev/null || true
  status=0
  wait "$pid" 2>/dev/null || status=$?
  # A game the monkey quit has ended by itself: its file is checked all the same.
  if [ "$status" -eq 137 ]; then killed=$((killed + 1)); else finished=$((finished + 1)); fi
  if ! "$player" --print-prefs --prefs "$store" >"$work/file" 2>&1; then
    echo "kill $i: the store is not sound after the kill:" >&2
    cat "$work/file" >&2
    exit 1
  fi
  verdict="$(python3 - "$work/out" "$work/file" <<'PY'
import re, sys
out = open(sys.argv[1], encoding="utf-8", errors="replace").read().split("\n")
file_lines = open(sys.argv[2], encoding="utf-8").read().split("\n")[1:]
entry = re.compile(r"^\s*(\S+) = (.*) \((int|float|string)\)$")
# The last prefs block that a later line shows was printed whole.
blocks, current = [], None  # (entries, index of the line after it or None)
for index, line in enumerate(out):
    if re.match(r"^\[.*\] prefs \(", line):
        current = []
        blocks.append((current, None))
        continue
    if current is not None and line.startswith("          "):
        current.append(line)
        continue
    if current is not None and line:
        blocks[-1] = (current, index)
        current = None
whole = [(b, end) for b, end in blocks if end is not None]
if not whole:
    print("none")
    sys.exit(0)
block, end = whole[-1]
confirmed = {}
for line in block:
    m = entry.match(line)
    if m: confirmed[m.group(1)] = (m.group(2), m.group(3))
stored = {}
for line in file_lines:
    m = entry.match(line)
    if m: stored[m.group(1)] = (m.group(2), m.group(3))
# Did an event begin after the confirmation? Each prints its line before it acts; the
# "> monkey" line and the next prefs listing write nothing.
quiet = re.compile(r"^\[.*\] (> monkey |> prefs$|prefs \()")
began = any(l.startswith("[") and not quiet.match(l) for l in out[end:])
missing = [k for k in confirmed if k not in stored]
if missing:
    print("lost " + ", ".join(missing)); sys.exit(0)
differs = [k for k in confirmed if stored[k] != confirmed[k]]
if differs and not began:
    print("changed " + ", ".join(f"{k}: confirmed {confirmed[k][0]}, stored {stored[k][0]}" for k in differs)); sys.exit(0)
print("newer" if differs else "exact")
PY
)"
  case "$verdict" in
    exact) exact=$((exact + 1)) ;;
    newer) newer=$((newer + 1)) ;;
    none) ;;
    *) echo "kill $i: $verdict" >&2; tail -n 40 "$work/out" >&2; exit 1 ;;
  esac
done
echo "game kill trial: $kills kills (and $finished games that had quit first), the store sound after each;" \
  "$exact matched the last confirmation exactly, $newer held newer values written after it"
GAME_KILL_TRIALS="$kills" "./build/$preset/tests/stuntdrive_tests" \
  --gtest_filter='GameKillTrial.*' --gtest_brief=1
echo "game kill trial: $kills kills during car purchases and $kills during timed refuels;" \
  "every car unlocked exactly when paid for, no unpaid fuel stored"
