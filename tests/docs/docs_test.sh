#!/usr/bin/env bash
# The man page renders without a warning from groff or man, and the man page
# and the sysop guide cover what a sysop sets up.
# Arguments: the source directory.
set -euo pipefail
page=$1/docs/reelix.1
guide=$1/docs/sysop-guide.md
status=0

warnings=$(groff -ww -man -z "$page" 2>&1)
warnings+=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "$warnings"; status=1; }

rendered=$(groff -man -Tutf8 -P-cbou "$page" 2>/dev/null)
for text in SYNOPSIS "EXIT STATUS" EXAMPLES --dropfile --help --version LINTEL_COM LINTEL_CONSOLE \
    LINTEL_TELNET LINTEL_CHARSET DOOR32.SYS HELP.INF VOLUME log.inf LINTEL.ERR REELIX_4.BAT F10; do
  [[ $rendered == *"$text"* ]] || { echo "the man page never says $text"; status=1; }
done
for host in Synchronet Mystic 'ENiGMA½' WWIV MBSE 'serial line' LINTEL_CONSOLE log.inf LINTEL.ERR; do
  grep -q -- "$host" "$guide" || { echo "the sysop guide never names $host"; status=1; }
done
exit $status
