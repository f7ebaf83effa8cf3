#!/usr/bin/env bash
# scripts/install-deps against a fake dpkg-query, id and apt-get on PATH: it
# names what it installs, passes apt's output through, and exits non-zero
# when apt fails or it is not root. Arguments: the source directory.
set -uo pipefail
script=$1/scripts/install-deps
fakes=$(mktemp -d)
trap 'rm -rf "$fakes"' EXIT

cat >"$fakes/dpkg-query" <<'FAKE'
#!/bin/sh
# dpkg-query -W -f FORMAT PACKAGE: the packages in FAKE_MISSING are not installed.
for package in $FAKE_MISSING; do
  [ "$package" != "$4" ] || { echo "dpkg-query: no packages found matching $4" >&2; exit 1; }
done
printf 'install ok installed'
FAKE
cat >"$fakes/id" <<'FAKE'
#!/bin/sh
echo "$FAKE_UID"
FAKE
cat >"$fakes/apt-get" <<'FAKE'
#!/bin/sh
echo "$*" >>"$FAKE_APT_LOG"
if [ "$1" = install ] && [ -n "$FAKE_APT_FAILS" ]; then
  echo "E: Unable to locate package libgtest-dev" >&2
  exit 100
fi
echo "apt-get $1 done"
FAKE
chmod +x "$fakes"/*

status=0
# label, missing packages, uid, apt fails, expected status, expected text (all of it, in order)
check() {
  local label=$1 missing=$2 uid=$3 fails=$4 expected=$5; shift 5
  rm -f "$fakes/apt.log"
  local output code
  output=$(PATH=$fakes:$PATH FAKE_MISSING=$missing FAKE_UID=$uid FAKE_APT_FAILS=$fails \
    FAKE_APT_LOG=$fakes/apt.log "$script" 2>&1)
  code=$?
  [ "$code" = "$expected" ] || { echo "$label: status $code, not $expected: $output"; status=1; }
  for text in "$@"; do
    [[ $output == *"$text"* ]] || { echo "$label: no [$text] in: $output"; status=1; }
    output=${output#*"$text"}
  done
}

check "all there" "" 0 "" 0 "every package needed is installed"
[ ! -e "$fakes/apt.log" ] || { echo "all there: apt-get ran"; status=1; }
check "installed" "libgtest-dev tmux" 0 "" 0 "installing libgtest-dev tmux" \
  "apt-get update done" "apt-get install done" "installed libgtest-dev tmux"
grep -qx "install -y libgtest-dev tmux" "$fakes/apt.log" 2>/dev/null || { echo "installed: apt-get did not install both"; status=1; }
check "apt fails" "libgtest-dev" 0 yes 1 "installing libgtest-dev" \
  "E: Unable to locate package libgtest-dev" "could not install libgtest-dev"
check "not root" "tmux" 1000 "" 1 "installing tmux" "needs root"
[ ! -e "$fakes/apt.log" ] || { echo "not root: apt-get ran"; status=1; }
exit $status
