// The serial driver operations the door calls. They work on the installed
// SerialLine and raise the carrier event when a send or an input test finds
// the carrier gone. What the door sends is gathered and written in one go
// when the door is about to block (the waits, a child process, the end) or
// when kOutputGatherLimit bytes have collected.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lintel {

inline constexpr size_t kOutputGatherLimit = 4096;

void SerialOpen(int16_t port, int16_t irq, int16_t dataBits, int16_t parity, int32_t rate,
                int16_t flowControl);
// Writes what was gathered, then restores the line's settings.
void SerialClose();
void SerialSend(std::string_view bytes);
// Writes what was gathered; a carrier found gone raises the carrier event.
void SerialFlushOutput();
bool SerialHasInput();
// One received character; code 0 when none is waiting.
int SerialReadChar();
void SerialFlushInput();
// Nonzero when there is no carrier.
int16_t SerialCarrier();

// Bytes that may collect before a send writes them at once; 0 writes every
// send as it comes, for tests that look at each step's bytes on their own.
// A setting of the test, so the state reset keeps it.
void SetOutputGatherLimit(size_t bytes);

// Forgets an open port and its gathered output without closing it or
// writing (tests start afresh).
void ResetSerialDriver();

}  // namespace lintel
