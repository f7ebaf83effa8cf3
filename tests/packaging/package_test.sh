#!/usr/bin/env bash
# scripts/package, in a scratch build directory: lintian finds no error and no
# warning in any package it makes, each package's changelog names the
# package's version, the door's package holds the door with the libraries it
# needs and the kit's the kit (its library not stripped of its symbols),
# neither the other's, and the packaged door is hardened as Debian builds are
# (PIE, RELRO with bind-now, stack protector, fortified calls). Without
# lintian the rest is checked and the test reports itself skipped (77).
# Arguments: the source directory.
set -uo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! debs=$(PACKAGE_BUILD_DIR=$work/build CMAKE_BUILD_PARALLEL_LEVEL=4 "$source/scripts/package"); then
  echo "scripts/package failed"
  exit 1
fi
[ -n "$debs" ] || { echo "scripts/package made no package"; exit 1; }
status=0
linted=yes
command -v lintian >/dev/null || {
  echo "lintian missing (scripts/install-deps installs it): the packages are not linted"
  linted=no
}

while read -r deb; do
  package=$(dpkg-deb -f "$deb" Package)
  if [ $linted = yes ]; then
    # lintian refuses nothing as root but says so on standard error.
    findings=$(lintian "$deb" 2>/dev/null | grep -E '^[EW]: ')
    [ -z "$findings" ] || { echo "lintian on $package:"; echo "$findings"; status=1; }
  fi
  tree=$work/$package
  dpkg-deb -x "$deb" "$tree"
  changelog=$tree/usr/share/doc/$package/changelog.gz
  if [ -f "$changelog" ]; then
    gzip -dc "$changelog" >"$work/$package.changelog"
    logged=$(dpkg-parsechangelog -l "$work/$package.changelog" -S Version)
    version=$(dpkg-deb -f "$deb" Version)
    [ "$logged" = "$version" ] ||
      { echo "$package: the changelog's last version is $logged, the package's $version"; status=1; }
  else
    echo "$package: no usr/share/doc/$package/changelog.gz"; status=1
  fi
done <<<"$debs"

for package in reelix liblintel-dev; do
  [ -d "$work/$package" ] || { echo "scripts/package made no $package"; exit 1; }
done
door_deb=$(grep '/reelix_[^/]*\.deb$' <<<"$debs")
kit_deb=$(grep '/liblintel-dev_[^/]*\.deb$' <<<"$debs")
depends=$(dpkg-deb -f "$door_deb" Depends)
# The door carries its own C++ runtime, so libstdc++6 is no dependency.
for library in libncursesw6 libtelnet2 libc6; do
  [[ $depends == *"$library"* ]] || { echo "reelix's Depends lacks $library: $depends"; status=1; }
done
[ -n "$(dpkg-deb -f "$door_deb" Maintainer)" ] || { echo "reelix has no maintainer"; status=1; }
door_contents=$(dpkg-deb -c "$door_deb")
[[ $door_contents == *liblintel* || $door_contents == *include/lintel* ]] &&
  { echo "reelix holds the kit"; status=1; }
kit_contents=$(dpkg-deb -c "$kit_deb" | awk '{print $6}')
for file in usr/include/lintel/lifecycle/run_door.h usr/include/lintel/console/door_print.h \
    "usr/lib/.*liblintel.a" "usr/lib/.*cmake/Lintel/LintelConfig.cmake" \
    "usr/lib/.*cmake/Lintel/LintelConfigVersion.cmake" "usr/lib/.*cmake/Lintel/LintelTargets.cmake" \
    "usr/lib/.*pkgconfig/lintel.pc" usr/share/doc/liblintel-dev/lintel.md \
    usr/share/doc/liblintel-dev/examples/topten/main.cc; do
  grep -qx "\./$file" <<<"$kit_contents" || { echo "liblintel-dev lacks $file"; status=1; }
done
[[ $(dpkg-deb -f "$kit_deb" Section) == libdevel ]] || { echo "liblintel-dev is not in libdevel"; status=1; }
[[ $kit_contents == *usr/bin/reelix* ]] && { echo "liblintel-dev holds the door"; status=1; }
symbols=$(nm -C "$(find "$work/liblintel-dev" -name liblintel.a)")
[[ $symbols == *" T lintel::RunDoor("* ]] || { echo "the packaged liblintel.a lacks RunDoor"; status=1; }

door=$work/reelix/usr/bin/reelix
if [ ! -f "$door" ]; then
  echo "no package holds usr/bin/reelix"
  exit 1
fi
header=$(readelf -hW "$door")
dynamic=$(readelf -dW "$door")
segments=$(readelf -lW "$door")
symbols=$(readelf --dyn-syms -W "$door")
[[ $header == *"Type:"*"DYN"* ]] || { echo "reelix is no position-independent executable"; status=1; }
grep -Eq 'FLAGS_1\).*\bPIE\b' <<<"$dynamic" || { echo "reelix lacks the PIE flag"; status=1; }
grep -q GNU_RELRO <<<"$segments" || { echo "reelix has no RELRO segment"; status=1; }
grep -Eq 'FLAGS\).*\bBIND_NOW\b|FLAGS_1\).*\bNOW\b' <<<"$dynamic" ||
  { echo "reelix binds lazily (no BIND_NOW)"; status=1; }
grep -q '__stack_chk_fail' <<<"$symbols" || { echo "reelix has no stack protector"; status=1; }
grep -Eq '__[a-z0-9_]+_chk\b' <<<"$(grep -v __stack_chk_fail <<<"$symbols")" ||
  { echo "reelix calls no fortified function (__*_chk)"; status=1; }

[ $status != 0 ] || [ $linted = yes ] || exit 77
exit $status
