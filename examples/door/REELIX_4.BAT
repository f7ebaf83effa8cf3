#!/bin/sh
# Restores one file from tape for a caller's request. The door runs it in its
# own directory with three arguments: the file name, line 5 of reelix.cfg (here
# the directory restored files go to) and the volume. Its standard input is
# /dev/null; what it prints shows on the sysop's screen only.
#
# The volume is a file number on the tape in the drive that REELIX_TAPE names
# (for example /dev/nst0; the first file on a tape is number 0). Without a
# drive, the tape image REELIX_TAPE_IMAGE (default: tapes, in the door's
# directory) stands in for it: a directory holding one tar archive per volume,
# named by its number (tapes/12 is volume 12).
#
# The file restored is the volume's member of the name asked for; failing
# that, the only member whose name differs from it in case alone (callers
# type chess.zip for CHESS.ZIP).
#
# While the drive is busy (another restore holds restore.lock, or mt cannot
# rewind the tape, as when the drive holds none) the request is queued as one
# line of data in restore.queue: the volume, the file name and the directory,
# separated by tabs. Run this file without arguments, in the door's directory,
# to work through the queue.
#
# Exit status: 0 the file was restored (or was there already) or the request
# queued; 1 the request was refused or the restore failed.
set -u
LC_ALL=C
export LC_ALL

tape_image=${REELIX_TAPE_IMAGE:-tapes}
queue=restore.queue
lock=restore.lock
tab=$(printf '\t')

# True when the text holds a control character (a tab or a line end would
# split a queue line).
has_control() {
  [ "$(printf '%s.' "$1" | tr -d '\000-\037')" != "$1." ]
}

# The caller chose the name and the volume: neither may become an option, a
# path outside the directory or a second queue line.
valid_request() {  # name volume directory
  case $1 in
    '' | -* | */* | *..*) echo "Refused: the file name [$1] is not a plain file name."; return 1 ;;
  esac
  case $2 in
    '') echo "Refused: no volume was given for $1."; return 1 ;;
    *[!0-9]*) echo "Refused: the volume [$2] is not a number."; return 1 ;;
  esac
  if has_control "$1" || has_control "$3"; then
    echo "Refused: a control character in the request."
    return 1
  fi
}

# 012 is volume 12.
volume_number() {
  printf '%s\n' "$1" | sed 's/^0*\(.\)/\1/'
}

# Reads an archive's member names (NAME or ./NAME, one a line) and prints the
# one that is the file asked for: the name itself, else the only name equal
# to it but for case. Status 1 when none is, 2 when several are.
member_named() {  # name
  wanted=$1 awk '
    BEGIN { wanted = toupper(ENVIRON["wanted"]) }
    {
      name = $0
      sub(/^\.\//, "", name)
      if (name == ENVIRON["wanted"]) { exact = $0; exit }
      if (toupper(name) == wanted) folded[++count] = $0
    }
    END {
      if (exact != "") print exact
      else if (count == 1) print folded[1]
      else exit (count == 0 ? 1 : 2)
    }'
}

# Positions the drive at the start of file number n.
position_tape() {  # number
  mt -f "$REELIX_TAPE" rewind || return 2
  mt -f "$REELIX_TAPE" fsf "$1" || {
    echo "Volume $1 is not on the tape in $REELIX_TAPE."
    return 1
  }
}

# 0 restored, 1 failed, 2 the drive is busy or holds no tape.
restore() {  # name volume directory
  number=$(volume_number "$2")
  mkdir -p -- "$3" || return 1
  if [ -e "$3/$1" ] || [ -L "$3/$1" ]; then
    echo "$1 is already in $3."
    return 0
  fi
  if [ -n "${REELIX_TAPE:-}" ]; then
    if ! command -v mt >/dev/null 2>&1; then
      echo "Cannot restore $1: mt is not installed (Debian package mt-st)."
      return 1
    fi
    if [ ! -e "$REELIX_TAPE" ]; then
      echo "Cannot restore $1: there is no tape device $REELIX_TAPE."
      return 1
    fi
    archive=$REELIX_TAPE
    position_tape "$number" || return
  else
    archive=$tape_image/$number
    if [ ! -f "$archive" ]; then
      echo "Volume $number is not in the tape image $tape_image."
      return 1
    fi
  fi
  if ! members=$(tar -t -f "$archive" --quoting-style=literal); then
    echo "Volume $number is not a tar archive that can be read."
    return 1
  fi
  member=$(printf '%s\n' "$members" | member_named "$1")
  case $? in
    1) echo "$1 is not on volume $number."; return 1 ;;
    2) echo "Refused: volume $number holds several names that are $1 but for case."; return 1 ;;
  esac
  name=${member#./}
  if [ "$name" != "$1" ] && { [ -e "$3/$name" ] || [ -L "$3/$name" ]; }; then
    echo "$name is already in $3."
    return 0
  fi
  # The listing took the tape past the start of the volume.
  if [ -n "${REELIX_TAPE:-}" ]; then position_tape "$number" || return; fi
  tar -x -f "$archive" -C "$3" --no-same-owner --no-wildcards -- "$member" || return 1
  echo "Restored $name from volume $number into $3."
}

enqueue() {  # name volume directory
  printf '%s\t%s\t%s\n' "$2" "$1" "$3" >>"$queue" || return 1
  echo "The tape drive is busy or holds no tape: $1 from volume $2 is queued."
}

if [ $# -eq 0 ]; then
  exec 9>>"$lock" || exit 1
  flock -n 9 || { echo "Another restore is running."; exit 1; }
  [ -s "$queue" ] || exit 0
  mv -- "$queue" "$queue.work" || exit 1
  status=0
  while IFS=$tab read -r volume name directory; do
    valid_request "$name" "$volume" "$directory" || { status=1; continue; }
    restore "$name" "$volume" "$directory"
    case $? in
      1) status=1 ;;
      2) enqueue "$name" "$volume" "$directory" || status=1 ;;
    esac
  done <"$queue.work"
  rm -f -- "$queue.work"
  exit $status
fi

[ $# -eq 3 ] || { echo "Usage: REELIX_4.BAT FILE DIRECTORY VOLUME"; exit 1; }
valid_request "$1" "$3" "$2" || exit 1
exec 9>>"$lock" || exit 1
if flock -n 9; then
  restore "$1" "$3" "$2"
  case $? in
    0) exit 0 ;;
    1) exit 1 ;;
  esac
fi
enqueue "$1" "$3" "$2" || exit 1
