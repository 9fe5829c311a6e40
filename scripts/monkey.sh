#!/usr/bin/env bash
# The monkey over many seeds: each seed is a run of `stuntdrive --monkey SEED --events N`
# (quiet, a store in memory), several at once. A failing seed prints its failure, the line
# that replays it and the events that led to it; the exit status is 1 when any seed failed.
# CI runs a short form under the sanitizers; the defaults are the long form.
#
#   scripts/monkey.sh [--preset NAME] [--seeds N] [--first-seed S] [--events N] [--jobs J] [--fps F]
#                     [--from FILE] [--prefs]
#     --preset     the CMake preset to build and run (default: default; also debug-asan, debug-tsan)
#     --seeds      how many seeds (default 20), from --first-seed (default 1) up
#     --events     events per seed (default 10000)
#     --jobs       runs at once (default 6)
#     --fps        the frame rate (default 60)
#     --from       each seed starts after this set-up script (scripts/monkey/*.play: into a game mode)
#     --prefs      each seed runs on a store file of its own, so saving is exercised
# Each seed's coverage (the controls and places reached) ends its log; the totals of the
# controls the monkey is meant to reach, and the places no seed met, are printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=default seeds=20 first=1 events=10000 jobs=6 fps=60 from="" prefs=0
usage="usage: $0 [--preset NAME] [--seeds N] [--first-seed S] [--events N] [--jobs J] [--fps F] [--from FILE] [--prefs]"
while [ $# -gt 0 ]; do
  case "$1" in
    --prefs) prefs=1; shift; continue ;;
    --from) from="$2"; [ -f "$from" ] || { echo "$0: no set-up script \"$from\"" >&2; exit 2; } ;;
    --preset) preset="$2" ;;
    --seeds) seeds="$2" ;;
    --first-seed) first="$2" ;;
    --events) events="$2" ;;
    --jobs) jobs="$2" ;;
    --fps) fps="$2" ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
  shift 2
done
for n in "$seeds" "$first" "$events" "$jobs"; do
  if ! [[ "$n" =~ ^[0-9]+$ ]]; then echo "$0: expected a whole number, not \"$n\"" >&2; exit 2; fi
done
./scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target stuntdrive -j"$jobs" >/dev/null
player="./build/$preset/stuntdrive"
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
start=$(date +%s)
export player events fps logs from prefs
seq "$first" $((first + seeds - 1)) | xargs -P "$jobs" -I{} sh -c \
  'set -- --quiet --fps "$fps" --monkey {} --events "$events"
   if [ -n "$from" ]; then set -- "$@" --from "$from"; fi
   if [ "$prefs" = 1 ]; then set -- "$@" --prefs "$logs/{}.prefs"; fi
   "$player" "$@" >"$logs/{}.out" 2>&1; echo $? >"$logs/{}.rc"'
failed=0
for seed in $(seq "$first" $((first + seeds - 1))); do
  rc="$(cat "$logs/$seed.rc")"
  # A sanitizer's report goes to the same log; any report fails the seed.
  if [ "$rc" != 0 ] || grep -q "Sanitizer" "$logs/$seed.out"; then
    failed=$((failed + 1))
    echo "monkey seed $seed FAILED (exit status $rc):"
    # The failure and the events that led to it come before the coverage.
    sed '/^coverage: /,$d' "$logs/$seed.out" | grep -v "^\[.*\] ok: " | tail -n 60
  fi
done
# The controls every long enough run is meant to reach: in how many seeds each was tapped.
for control in CarEnterButton CarExitButton BuyButton RefuelButton RepairButton PickupButton ObjectiveOkButton \
               WinNextButton; do
  reached=$( (grep -l "^  tapped .*/$control\$" "$logs"/*.out 2>/dev/null || true) | wc -l)
  echo "monkey: $control tapped in $reached of $seeds seeds"
done
# The places (zones, cars, pickups, obstacles) that no seed met.
met_places="$(sed -n 's/^  met  *[0-9]* \/  *[0-9]*  //p' "$logs"/*.out | sort -u)"
all_places="$( (sed -n 's/^  met  *[0-9]* \/  *[0-9]*  //p; s/^  never met  //p' "$logs"/*.out) | sort -u)"
never_met="$(comm -23 <(echo "$all_places") <(echo "$met_places") | sed '/^$/d')"
echo "monkey: places met in any seed: $(echo "$met_places" | sed '/^$/d' | wc -l) of $(echo "$all_places" | sed '/^$/d' | wc -l)"
if [ -n "$never_met" ]; then echo "$never_met" | sed 's/^/monkey: never met in any seed: /'; fi
elapsed=$(( $(date +%s) - start ))
echo "monkey ($preset, $fps fps${from:+, from $from}$( [ "$prefs" = 1 ] && echo ", store files")): $seeds seeds x $events events = $((seeds * events)) events in ${elapsed} s; $failed seeds failed"
[ "$failed" -eq 0 ]
