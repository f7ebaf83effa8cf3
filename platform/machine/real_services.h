// The real machine services for the door program: the caller's line (raw,
// telnet where wanted, the caller's character set), the clock, child
// processes, and the local console, which stays headless until the start-up
// places it where the call leaves room for it.
#pragma once

#include <memory>

#include "platform/machine/services.h"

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
