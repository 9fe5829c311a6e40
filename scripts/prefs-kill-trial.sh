#!/usr/bin/env bash
# The preference store's kill trial: a writer saving as the game does is killed with SIGKILL
# at random moments, again and again, and not one write it reported may be lost, nor a
# grouped pair half-written. One writer in ten meets each of: the file locked at start and
# released mid-run, read-only and made writable, deleted mid-run, a file size limit.
# CI runs 200 kills as part of the tests; this runs more.
#
#   scripts/prefs-kill-trial.sh [KILLS]     (default 2000)
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-2000}"
if ! [[ "$kills" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [KILLS]   (a number above 0)" >&2
  exit 2
fi
./scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target stuntdrive_tests
PREFS_KILL_TRIALS="$kills" ./build/default/tests/stuntdrive_tests \
  --gtest_filter='PreferenceKillTrial.*' --gtest_brief=1
echo "kill trial: $kills kills, no reported write lost"
