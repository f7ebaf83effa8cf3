#!/usr/bin/env bash
# cmake --install into a staging directory (DESTDIR and --prefix honoured)
# lays out the binary, the man page and the documentation with the examples;
# cpack -G DEB packs the same files with the libraries the binary needs.
# Arguments: the build directory.
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR=$stage/root cmake --install "$build" --prefix /opt/reelix >/dev/null
status=0
for file in bin/reelix share/man/man1/reelix.1.gz share/doc/reelix/README.md \
    share/doc/reelix/changelog.gz share/doc/reelix/copyright share/doc/reelix/sysop-guide.md share/doc/reelix/examples/door/reelix.cfg \
    share/doc/reelix/examples/door/REELIX_4.BAT share/doc/reelix/examples/make-listings \
    share/doc/reelix/examples/hosts; do
  [ -e "$stage/root/opt/reelix/$file" ] || { echo "not installed: $file"; status=1; }
done
for program in bin/reelix share/doc/reelix/examples/door/REELIX_4.BAT \
    share/doc/reelix/examples/make-listings; do
  [ -x "$stage/root/opt/reelix/$program" ] || { echo "not executable: $program"; status=1; }
done

if command -v dpkg-shlibdeps >/dev/null; then
  cpack -G DEB -B "$stage/package" --config "$build/CPackConfig.cmake" >/dev/null 2>&1
  deb=$(ls "$stage"/package/reelix_4.0_*.deb)
  contents=$(dpkg-deb -c "$deb")
  [[ $contents == *" ./usr/bin/reelix"$'\n'* ]] || { echo "no usr/bin/reelix in $deb"; status=1; }
  depends=$(dpkg-deb -f "$deb" Depends)
  # The door carries its own C++ runtime, so libstdc++6 is no dependency.
  for library in libncursesw6 libtelnet2 libc6; do
    [[ $depends == *"$library"* ]] || { echo "Depends lacks $library: $depends"; status=1; }
  done
  [ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || { echo "no maintainer"; status=1; }
else
  echo "dpkg-shlibdeps missing: scripts/install-deps installs it"; status=1
fi
exit $status
