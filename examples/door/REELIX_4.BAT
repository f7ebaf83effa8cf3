#!/bin/sh
# Called by the door for each confirmed restore request:
#   $1 the file name, $2 the configured argument, $3 the volume.
# A real batch would queue the restore; this one only shows what it got.
echo "Restore requested:"
echo "  file     [$1]"
echo "  argument [$2]"
echo "  volume   [$3]"
