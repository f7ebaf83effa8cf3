#!/bin/sh
# A caller on a real serial line: the host answered the modem on /dev/ttyS0
# and wrote DOOR.SYS with line 1 COM1:. The sysop's screen is this terminal.
# The door keeps the line's speed, uses hardware flow control, watches DCD for
# the carrier and never drops DTR, so the host keeps the caller afterwards.
set -eu
cd /bbs/doors/reelix
LINTEL_COM1=/dev/ttyS0 exec reelix reelix.cfg --dropfile /bbs/node1/DOOR.SYS
