// Every run-time error ends here: a message on the local screen, one line in
// "LINTEL.ERR", the end of the program. The caller sees nothing of it and the
// drop file is not written back.
#pragma once

#include <cstdint>
#include <string>

namespace lintel {

// The message for an error code; "Undefined error" for codes without one.
std::string ErrorMessageText(int16_t code);

// The "LINTEL.ERR" line for an error, CR LF included, stamped with the clock.
std::string ErrorLogLine(int16_t code, int16_t location);

// What the sysop is told of an error outside the screen: "SUBJECT: MESSAGE
// (error N)", the subject (a file's path, a line) left out when unknown.
std::string FailureText(int16_t code, const std::string& subject);

// Reports the error locally, appends its log line, tells the sysop on
// standard error and in the system log, and ends the program.
[[noreturn]] void ErrorTrap(const int16_t& code, const int16_t& location,
                            const std::string& subject = "");

}  // namespace lintel
