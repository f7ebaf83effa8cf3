#include "platform/machine/serial_driver.h"

#include <string>

#include "platform/basics/state_reset.h"
#include "platform/machine/events.h"
#include "platform/machine/services.h"

namespace lintel {

namespace {
bool portOpen = false;
std::string gathered;  // sent by the door, not yet written to the line
size_t gatherLimit = kOutputGatherLimit;
const StateReset portOpenReset{ResetSerialDriver};
SerialLine& Line() { return *CurrentServices().serial; }
}  // namespace

void SerialOpen(int16_t port, int16_t irq, int16_t dataBits, int16_t parity, int32_t rate,
                int16_t flowControl) {
  Line().Open(port, irq, dataBits, parity, rate, flowControl);
  portOpen = true;
}

void SerialClose() {
  if (!portOpen) return;
  SerialFlushOutput();
  portOpen = false;
  Line().Close();
}

void SerialSend(std::string_view bytes) {
  if (!portOpen || bytes.empty()) return;
  gathered.append(bytes);
  if (gathered.size() >= gatherLimit) SerialFlushOutput();
}

void SerialFlushOutput() {
  if (!portOpen || gathered.empty()) return;
  // Cleared whatever the outcome: a line that lost its carrier takes nothing
  // more, as each send to it used to find, and a send that gave up for an
  // event ending the call drops the rest.
  bool written = Line().Send(gathered);
  gathered.clear();
  if (!written && !Line().CarrierPresent()) RaiseCarrierEvent();
}

bool SerialHasInput() {
  if (!portOpen) return false;
  if (Line().HasInput()) return true;
  if (!Line().CarrierPresent()) RaiseCarrierEvent();
  return false;
}

int SerialReadChar() {
  if (!SerialHasInput()) return 0;
  int byte = Line().ReadByte();
  return byte < 0 ? 0 : byte;
}

void SerialFlushInput() {
  if (portOpen) Line().FlushInput();
}

int16_t SerialCarrier() {
  if (!portOpen) return 0;
  return Line().CarrierPresent() ? 0 : 1;
}

void SetOutputGatherLimit(size_t bytes) { gatherLimit = bytes; }

void ResetSerialDriver() {
  portOpen = false;
  gathered.clear();
}

}  // namespace lintel
