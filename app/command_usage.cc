/*
 * Holds the door's fixed texts as constant arrays. A const array at namespace scope is private to
 * its source file unless an extern declaration comes first, so this include is what lets the other
 * sources link to them.
 */
#include "app/command_usage.h"

namespace reelix {

// Adjacent literals join into one string, so each line carries its own line end. RunReelix cuts
// the text at the first one and gives the framework that line alone as its usage setting, so the
// CONFIG form must stay first and on one line.
const char kUsageText[] =
    "Usage: reelix CONFIG [/N] [--dropfile PATH] [--console WHERE] [--escape-255]\n"
    "       reelix --check CONFIG [--dropfile PATH]\n"
    "       reelix --attach [NODE] [--user NAME] | --nodes [--user NAME]\n"
    "       reelix --help | --version\n"
    "\n"
    "Runs the Reelix tape-restore door for one caller, as a BBS host starts it.\n"
    "\n"
    "  CONFIG           the door's configuration file: the drop file, the host's\n"
    "                   name, the sysop's first and last name, the restore\n"
    "                   argument and Y to log restore requests, one a line\n"
    "  /N               the serial interrupt line, one digit\n"
    "  --dropfile PATH  read the drop file PATH instead of the one on CONFIG's\n"
    "                   first line, so that one door serves every node\n"
    "  --console WHERE  the sysop's console: a terminal's path, stdio (only for a\n"
    "                   sysop at this terminal) or none; as LINTEL_CONSOLE\n"
    "  --escape-255     send each byte 255 twice on standard output, for hosts\n"
    "                   that pass it to a telnet caller as it is\n"
    "  --check          read the configuration and the drop file as a call would\n"
    "                   and say what the call would do, opening no line\n"
    "  --attach [NODE]  draw a running call's console here and hand it the keys\n"
    "                   typed here (Ctrl-] detaches); NODE may be left out when\n"
    "                   one call can be attached to\n"
    "  --nodes          list the calls that can be attached to\n"
    "  --user NAME      with --attach or --nodes: that user's calls (root only)\n"
    "  --help           show this help and exit\n"
    "  --version        show the door's name and version and exit\n"
    "\n"
    "See reelix(1).\n";

// The number is also written out in the banner, the menu's help choice and RunReelix, so a new
// version changes all of them.
const char kVersionText[] = "Reelix 4.0\n";

}  // namespace reelix
