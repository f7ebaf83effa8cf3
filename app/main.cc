/*
 * Passes the command line, the door's texts and RunReelix to RunDoor, whose result becomes the
 * exit status.
 */
#include "app/command_usage.h"
#include "app/door_entry.h"
#include "lintel/lifecycle/run_door.h"

int main(int argc, char** argv) {
  return lintel::RunDoor(
      argc, argv, {.name = "reelix", .usage = reelix::kUsageText, .version = reelix::kVersionText},
      reelix::RunReelix);
}
