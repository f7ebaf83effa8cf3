// The serial driver operations the door calls. They work on the installed
// SerialLine and raise the carrier event when a send or an input test finds
// the carrier gone.
#pragma once

#include <cstdint>
#include <string_view>

namespace lintel {

void SerialOpen(int16_t port, int16_t irq, int16_t dataBits, int16_t parity, int32_t rate,
                int16_t flowControl);
void SerialClose();
void SerialSend(std::string_view bytes);
bool SerialHasInput();
// One received character; code 0 when none is waiting.
int SerialReadChar();
void SerialFlushInput();
// Nonzero when there is no carrier.
int16_t SerialCarrier();

// Forgets an open port without closing it (tests start afresh).
void ResetSerialDriver();

}  // namespace lintel
