# The start of a test of the real main window on an X display of its own. Sourced with the
# test's arguments PROGRAM REAL_DRIVES_DIR OUTPUT_DIR SEND_CLOSE_REQUEST; gives what
# x-display.sh and drive-sets.sh give, starts the display, and sets:
#   program     a copy of PROGRAM in a program folder of its own, so every run is a first start
#   state_file  where that copy keeps its state
#   drives, out, send_close   the other arguments; OUTPUT_DIR is made, emptied of earlier
#               screenshots and the program's log
program=$1 drives=$2 out=$3 send_close=$4
mkdir -p "$out"
rm -f "$out"/*.png "$out/program.log"
source "$(dirname "${BASH_SOURCE[0]}")/x-display.sh"
source "$(dirname "${BASH_SOURCE[0]}")/drive-sets.sh"
start_display
program=$(program_folder_copy "$program")
state_file=$(dirname "$program")/smdata.bin
