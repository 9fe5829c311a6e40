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
# One game in five meets hostile storage, in turn:
# - lock: another program holds the file locked at start and lets go mid-run (within the
#   player's wait, or after it); a game that could not read the file must leave it exactly
#   as it was;
# - read-only: the file is read-only (immutable for root) at start and made writable
#   mid-run; until saving resumes the file must not change, and from then on the usual
#   check holds;
# - delete: the file is deleted mid-run; once the game has made it again the usual check
#   holds, and a kill before that may leave no file;
# - limit: the game runs under a file size limit (ulimit -f); it must not die of it, and
#   what it confirmed before saving failed must hold.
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
store="$work/preferences.db"
trap 'chattr -i "$store" 2>/dev/null || true; rm -rf "$work"' EXIT

# A random pause from $1 to $2 milliseconds.
pause() {
  local ms=$((RANDOM % ($2 - $1 + 1) + $1))
  sleep "$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
}
read_only() {
  if [ "$(id -u)" -eq 0 ]; then chattr +i "$store" 2>/dev/null; else chmod 444 "$store"; fi
}
writable() {
  if [ "$(id -u)" -eq 0 ]; then chattr -i "$store" 2>/dev/null || true; else chmod 644 "$store"; fi
}

exact=0 newer=0 unchanged=0 gone=0 finished=0 killed=0
declare -A faults=()
for ((i = 1; killed < kills; i++)); do
  script="$work/trial.play"
  awk -v i="$i" 'BEGIN { for (j = 1; j <= 3000; j++) printf "prefs\nmonkey %d 1\n", i * 3000 + j }' >"$script"
  fault=none
  if [ -f "$store" ]; then
    case $((i % 20)) in
      4) fault=lock ;;
      9) fault=read-only ;;
      14) fault=delete ;;
      19) fault=limit ;;
    esac
  fi
  "$player" --print-prefs --prefs "$store" >"$work/before" 2>&1 || true
  locker=""
  if [ "$fault" = lock ]; then
    # Held for 1 s (the player's wait outlasts it) or 2.6 s (it does not).
    hold=$([ $((i % 40)) -lt 20 ] && echo 1.0 || echo 2.6)
    rm -f "$work/locked"
    python3 - "$store" "$hold" "$work/locked" <<'PY' &
import sqlite3, sys, time
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("PRAGMA locking_mode = EXCLUSIVE")
db.execute("BEGIN EXCLUSIVE")
db.execute("INSERT INTO prefs VALUES('LockProbe', 1, 0)")
db.execute("DELETE FROM prefs WHERE key = 'LockProbe'")
db.execute("COMMIT")
open(sys.argv[3], "w").close()
time.sleep(float(sys.argv[2]))
PY
    locker=$!
    while [ ! -e "$work/locked" ]; do
      kill -0 "$locker" 2>/dev/null || { echo "kill $i: the locker could not lock the store" >&2; exit 1; }
      sleep 0.01
    done
  fi
  if [ "$fault" = read-only ] && ! read_only; then fault=none; fi
  limit=unlimited
  if [ "$fault" = limit ]; then limit=$(($(stat -c %s "$store") / 1024 + 24)); fi
  faults[$fault]=$((${faults[$fault]:-0} + 1))

  # Line-buffered, so that what the printout shows is what the player had done; through a
  # pipe, so that a file size limit on the player never cuts its printout. The subshell
  # keeps the player's process id and its exit status.
  rm -f "$work/pid" "$work/status"
  (
    ulimit -f "$limit"
    stdbuf -oL "$player" --prefs "$store" "$script" &
    echo $! >"$work/pid"
    status=0
    wait $! || status=$?
    echo "$status" >"$work/status"
  ) 2>&1 | cat >"$work/out" &
  printout=$!
  until [ -s "$work/pid" ]; do
    kill -0 "$printout" 2>/dev/null || { echo "kill $i: the player did not start" >&2; exit 1; }
    sleep 0.005
  done
  pid=$(cat "$work/pid")
  case "$fault" in
    lock) sleep "$hold"; wait "$locker" || true; pause 50 500 ;;
    read-only) pause 20 200; writable; pause 50 300 ;;
    delete) pause 20 100; rm -f "$store"; pause 20 300 ;;
    limit) pause 50 400 ;;
    *) pause 5 94 ;;
  esac
  kill -9 "$pid" 2>/dev/null || true
  wait "$printout" || true
  status=$(cat "$work/status")
  if [ "$status" -eq $((128 + 25)) ]; then
    echo "kill $i: the player died of SIGXFSZ under a file size limit" >&2
    exit 1
  fi
  # A game the monkey quit has ended by itself: its file is checked all the same.
  if [ "$status" -eq 137 ]; then killed=$((killed + 1)); else finished=$((finished + 1)); fi
  if ! "$player" --print-prefs --prefs "$store" >"$work/file" 2>&1; then
    if [ "$fault" = delete ] && grep -q ": no such file$" "$work/file"; then
      gone=$((gone + 1))
      continue
    fi
    echo "kill $i ($fault): the store is not sound after the kill:" >&2
    cat "$work/file" >&2
    exit 1
  fi
  verdict="$(python3 - "$work/out" "$work/file" "$work/before" "$fault" "$store" <<'PY'
import re, sys
out = open(sys.argv[1], encoding="utf-8", errors="replace").read().split("\n")
fault, store = sys.argv[4], sys.argv[5]
entry = re.compile(r"^\s*(\S+) = (.*) \((int|float|string)\)$")
def entries(lines):
    found = {}
    for line in lines:
        m = entry.match(line)
        if m: found[m.group(1)] = (m.group(2), m.group(3))
    return found
stored = entries(open(sys.argv[2], encoding="utf-8").read().split("\n")[1:])
before = entries(open(sys.argv[3], encoding="utf-8").read().split("\n")[1:])
def first(text):
    return next((n for n, line in enumerate(out) if text in line), None)
def unchanged(why):
    if stored == before:
        print("unchanged")
    else:
        changed = sorted(k for k in set(stored) | set(before) if stored.get(k) != before.get(k))
        print(f"{why}, yet the file changed: " + ", ".join(changed))
    sys.exit(0)
# Which part of the printout confirms what the file holds.
if fault == "lock" and first("saved values could not be read") is not None:
    unchanged("the game could not read the file")
if fault == "read-only":
    resumed = first(f"saved to {store} again")
    if resumed is None:
        unchanged("saving had not resumed")
    out = out[resumed:]
if fault == "limit":
    failed = first("cannot be saved to")
    if failed is not None:
        if "file size limit" not in out[failed]:
            print("a failure under the size limit not said as such: " + out[failed]); sys.exit(0)
        out = out[:failed] + ["[ cut at the failure ]"]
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
    if fault == "read-only" and any(k not in stored for k in before):
        print("lost " + ", ".join(k for k in before if k not in stored)); sys.exit(0)
    print("none")
    sys.exit(0)
block, end = whole[-1]
confirmed = entries(block)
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
    unchanged) unchanged=$((unchanged + 1)) ;;
    none) ;;
    *) echo "kill $i ($fault): $verdict" >&2; tail -n 40 "$work/out" >&2; exit 1 ;;
  esac
done
echo "game kill trial: $kills kills (and $finished games that had quit first), the store sound after each;" \
  "$exact matched the last confirmation exactly, $newer held newer values written after it;" \
  "hostile storage: ${faults[lock]:-0} locked at start, ${faults[read-only]:-0} read-only, ${faults[delete]:-0} deleted," \
  "${faults[limit]:-0} under a size limit ($unchanged left unchanged by a game that could not save over them," \
  "$gone deleted and killed before the file was made again)"
GAME_KILL_TRIALS="$kills" "./build/$preset/tests/stuntdrive_tests" \
  --gtest_filter='GameKillTrial.*' --gtest_brief=1
echo "game kill trial: $kills kills during car purchases and $kills during timed refuels;" \
  "every car unlocked exactly when paid for, no unpaid fuel stored"
