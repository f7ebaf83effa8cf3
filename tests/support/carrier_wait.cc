/*
 * Checks the carrier up to 50 times, waiting at most 100 ms for input after each check.
 */
#include "support/carrier_wait.h"

#include <poll.h>

namespace lintel {

bool CarrierGoes(SerialLine& line) {
  for (int waits = 0; waits < 50; ++waits) {
    line.HasInput();
    if (!line.CarrierPresent()) return true;
    pollfd p{line.InputFd(), POLLIN, 0};
    poll(&p, 1, 100);
  }
  return false;
}

}  // namespace lintel
