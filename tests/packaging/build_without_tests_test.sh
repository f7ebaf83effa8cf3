#!/usr/bin/env bash
# With the tests switched off the door configures and builds where GoogleTest
# cannot be found (CMAKE_DISABLE_FIND_PACKAGE_GTest fails find_package(GTest)
# as a machine without it does), and the build holds no test program.
# Arguments: the source directory.
set -euo pipefail
source=$1
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT

if ! log=$(cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON 2>&1); then
  echo "$log"
  echo "configuring with BUILD_TESTING=OFF and no GoogleTest failed"
  exit 1
fi
if ! log=$(cmake --build "$build" -j 4 2>&1); then
  echo "$log"
  echo "building with BUILD_TESTING=OFF failed"
  exit 1
fi
status=0
[ -x "$build/reelix" ] || { echo "no reelix built"; status=1; }
for program in unit_tests e2e_tests pty_harness; do
  if [ -n "$(find "$build" -name "*$program*" -not -path '*/CMakeFiles/*' -print -quit)" ]; then
    echo "built with the tests off: $program"
    status=1
  fi
done
exit $status
