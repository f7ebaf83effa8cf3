#!/usr/bin/env bash
# cmake --install into a staging directory (DESTDIR and --prefix honoured)
# lays out the binary, the man page and the documentation with the examples.
# (What the packages hold is tests/packaging/package_test.sh's.)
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

exit $status
