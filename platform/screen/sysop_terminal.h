// What belongs to the sysop outside the screen model: where the console is
// put once the call is known, and messages on standard error, which never go
// to the caller's line. Abstract so tests can leave it out; PlacedConsole is
// the real one.
#pragma once

#include <functional>
#include <string>

#include "platform/screen/console_protocol.h"

namespace lintel {

class SysopTerminal {
 public:
  virtual ~SysopTerminal() = default;
  // Before anything of the call is known: opens a terminal named by its
  // path, so that the start-up's failures are shown there; no other place
  // is known to be the sysop's yet.
  virtual void PlaceBeforeTheCall() {}
  // Puts the console where the sysop put it, never on the caller's line;
  // callerFd is the caller's line (-1 when no line is open, 0 standard input
  // and output), namedDevice whether it is a serial device the door opened by
  // name.
  virtual void PlaceFor(bool localCall, int callerFd, bool namedDevice) = 0;
  // Writes message on standard error unless that is the caller's line.
  virtual void Tell(const std::string& message) = 0;
  // Once the console is placed: a console not drawn on a terminal listens
  // for a sysop's console to attach; describe gives the call's listing.
  virtual void OfferToConsoles(std::function<CallListing()> /*describe*/) {}
  // Where the console went and why, for the system log.
  virtual std::string Where() const { return ""; }
};

}  // namespace lintel
