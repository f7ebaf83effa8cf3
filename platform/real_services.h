// The real machine services for the door program: the serial line, the
// clock, child processes, and the local console drawn with ncurses when the
// program has a terminal of its own (headless otherwise, and when the caller
// is on standard input and output).
#pragma once

#include <memory>

#include "platform/services.h"

namespace lintel {

class RealServices {
 public:
  RealServices();
  ~RealServices();
  Services services();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace lintel
