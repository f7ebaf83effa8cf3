#!/usr/bin/env bash
# The man page renders without a warning from groff or man; the man page, the
# sysop guide and the README cover what a sysop sets up; the host examples
# are what the hosts take.
# Arguments: the source directory.
set -euo pipefail
page=$1/docs/reelix.1
guide=$1/docs/sysop-guide.md
readme=$1/README.md
hosts=$1/examples/hosts
status=0

warnings=$(groff -ww -man -z "$page" 2>&1)
warnings+=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "$warnings"; status=1; }

rendered=$(groff -man -Tutf8 -P-cbou "$page" 2>/dev/null)
for text in SYNOPSIS "EXIT STATUS" EXAMPLES --dropfile --console --escape-255 --help --version \
    LINTEL_COM LINTEL_CONSOLE LINTEL_CONSOLE=stdio LINTEL_TELNET LINTEL_ESCAPE_255 LINTEL_CHARSET \
    DOOR32.SYS "Handle -1" HELP.INF VOLUME log.inf LINTEL.ERR REELIX_4.BAT F10 --attach --nodes \
    LINTEL_RUN_DIR; do
  [[ $rendered == *"$text"* ]] || { echo "the man page never says $text"; status=1; }
done
for text in Synchronet Mystic 'ENiGMA½' WWIV MBSE Envy 'serial line' LINTEL_CONSOLE \
    LINTEL_CONSOLE=stdio LINTEL_ESCAPE_255 --escape-255 '{dropFilePath}' '%NDOOR.SYS' \
    chains.json doors.toml log.inf LINTEL.ERR 'reelix --attach' 'reelix --nodes'; do
  grep -qF -- "$text" "$guide" || { echo "the sysop guide never names $text"; status=1; }
done

# The README opens with exactly the two set-up commands, and its local test
# call names its console.
opening=$(sed -n '2,/^[^ ]/p' "$readme" | grep '^    ' | sed 's/ *#.*//; s/^ *//')
[ "$opening" = $'scripts/demo\nscripts/test' ] || { echo "the README opens with: $opening"; status=1; }
grep -qF 'LINTEL_CONSOLE=stdio reelix' "$readme" || { echo "the README's test call names no console"; status=1; }

# Every host example the guide points to exists, and the scripts parse.
for example in $(grep -o 'examples/hosts/[A-Za-z0-9._-]*' "$guide" | sort -u); do
  [ -e "$1/$example" ] || { echo "the sysop guide points to a missing $example"; status=1; }
done
for script in "$hosts"/reelix-node "$hosts"/envy-reelix "$hosts"/serial-line.sh; do
  sh -n "$script" || { echo "$script does not parse"; status=1; }
done

# ENiGMA½'s module takes cmd and args, and {dropFile} is a bare name there.
if grep -nE '^ *(command|arguments)\b' "$hosts/enigma.txt"; then
  echo "enigma.txt uses key names the module does not have"; status=1
fi
if grep -nF '"{dropFile}"' "$hosts/enigma.txt" "$guide"; then
  echo "an ENiGMA½ entry passes {dropFile}, the drop file's bare name"; status=1
fi
exit $status
