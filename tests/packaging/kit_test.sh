#!/usr/bin/env bash
# The installed kit builds a door from outside the source tree: cmake --install
# into a staging prefix, the prefix moved elsewhere (nothing in it may name
# where it was installed), each public header compiled alone, and the door
# author's guide's first door built in a scratch directory once with
# find_package(Lintel) and once with pkg-config, then run; examples/topten
# built from the kit and played on a pty. (What the liblintel-dev package
# holds is tests/packaging/package_test.sh's.)
# Arguments: the build directory, the source directory.
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
status=0
fail() { echo "$*"; status=1; }

DESTDIR=$stage/root cmake --install "$build" --prefix /opt/lintel >/dev/null
# Moved away from where it was installed: a kit that named its prefix breaks.
mv "$stage/root/opt/lintel" "$stage/kit"
rm -rf "$stage/root"
kit=$stage/kit
lib=$(dirname "$(find "$kit" -name liblintel.a)")
[ -f "$lib/liblintel.a" ] || { echo "no liblintel.a in $kit"; exit 1; }
for file in "$lib/cmake/Lintel/LintelConfig.cmake" "$lib/cmake/Lintel/LintelConfigVersion.cmake" \
    "$lib/cmake/Lintel/LintelTargets.cmake" "$lib/pkgconfig/lintel.pc" \
    "$kit/include/lintel/lifecycle/run_door.h" "$kit/share/doc/liblintel-dev/lintel.md"; do
  [ -f "$file" ] || fail "not installed: ${file#"$kit"/}"
done
if grep -rlF -e "$stage" -e /opt/lintel -e "$source" -e "$build" "$lib/cmake" "$lib/pkgconfig"; then
  fail "installed files name a place of their own"
fi

# Each public header stands alone, with nothing but the kit on the include path.
headers=0
while IFS= read -r header; do
  headers=$((headers + 1))
  printf '#include "%s"\n' "${header#"$kit/include/"}" |
    g++ -std=c++20 -Wall -Wextra -Werror -fsyntax-only -I"$kit/include" -x c++ - ||
    fail "does not compile alone: ${header#"$kit/include/"}"
done < <(find "$kit/include/lintel" -name '*.h' | sort)
((headers > 10)) || fail "only $headers public headers"

# The guide's first door and its CMakeLists.txt, as a door author copies them.
door=$stage/door
mkdir "$door"
guide=$source/docs/lintel.md
awk '/^## A first door/{s=1} s&&/^```cpp$/{p=1;next} p&&/^```$/{exit} p' "$guide" >"$door/hello_door.cc"
awk '/^## A first door/{s=1} s&&/^```cmake$/{p=1;next} p&&/^```$/{exit} p' "$guide" >"$door/CMakeLists.txt"
[ -s "$door/hello_door.cc" ] && [ -s "$door/CMakeLists.txt" ] || { echo "no first door in $guide"; exit 1; }

# The shipped usage text of the first door, as its --help prints it.
usage=$(sed -n 's/^const char kUsage\[\] = "\(.*\)\\n";$/\1/p' "$door/hello_door.cc")
[ -n "$usage" ] || fail "no usage line in the first door"

call=$stage/call
mkdir "$call"
sed '1s/.*/COM1:\r/' "$source/tests/e2e/fixtures/DOOR.SYS" >"$call/DOOR.SYS"
printf 'DOOR.SYS\nDemo BBS\nSam\nSysop\n' >"$call/hello.cfg"

# What every door on the kit does with its command line, without a host.
check_door() {
  local how=$1 binary=$2 out
  out=$("$binary" --help) || fail "$how: --help failed"
  [[ $out == "$usage" ]] || fail "$how: --help printed: $out"
  out=$("$binary" --version) || fail "$how: --version failed"
  [[ $out == "Hello 1.0" ]] || fail "$how: --version printed: $out"
  local rc=0
  out=$("$binary" --bogus 2>&1 >/dev/null) || rc=$?
  ((rc == 2)) || fail "$how: an unknown option gave status $rc"
  [[ $out == "hello: unknown option --bogus"$'\n'"$usage" ]] || fail "$how: an unknown option said: $out"
  out=$(cd "$call" && LINTEL_CONSOLE=none "$binary" --check hello.cfg </dev/null 2>&1) ||
    fail "$how: --check failed: $out"
  [[ $out == *"caller: SAM SYSOP, "* && $out == *"call: remote"* ]] ||
    fail "$how: --check said: $out"
}

if cmake -S "$door" -B "$door/cmake-build" -G Ninja -DCMAKE_PREFIX_PATH="$kit" >"$stage/cmake.log" 2>&1 &&
    cmake --build "$door/cmake-build" >>"$stage/cmake.log" 2>&1; then
  found=$(sed -n 's/^Lintel_DIR:PATH=//p' "$door/cmake-build/CMakeCache.txt")
  [[ $found == "$kit"/* ]] || fail "find_package(Lintel) found $found, not the staged kit"
  check_door find_package "$door/cmake-build/hello"
else
  cat "$stage/cmake.log"
  fail "the first door does not build with find_package(Lintel)"
fi

export PKG_CONFIG_PATH=$lib/pkgconfig
flags=$(pkg-config --cflags --libs lintel) || fail "pkg-config --cflags --libs lintel failed"
[[ $flags == *"-llintel"* && $flags == *"-I$lib/pkgconfig/../../include"* ]] ||
  fail "pkg-config --cflags --libs lintel gave: $flags"
if g++ -std=c++20 "$door/hello_door.cc" $(pkg-config --cflags --libs lintel) \
    -o "$door/hello-pc" 2>"$stage/pc.log"; then
  check_door pkg-config "$door/hello-pc"
else
  cat "$stage/pc.log"
  fail "the first door does not build with pkg-config"
fi

# The example door, built from the kit as its own project and played on a pty.
topten=$stage/topten
cp -r "$source/examples/topten" "$topten"
if cmake -S "$topten" -B "$topten/build" -G Ninja -DCMAKE_PREFIX_PATH="$kit" >"$stage/topten.log" 2>&1 &&
    cmake --build "$topten/build" >>"$stage/topten.log" 2>&1; then
  TOPTEN_BINARY=$topten/build/topten "$build/kit_e2e_tests" || fail "the example door failed its call"
else
  cat "$stage/topten.log"
  fail "examples/topten does not build from the installed kit"
fi

exit $status
