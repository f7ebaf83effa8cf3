// Telnet bytes spelled out for tests, so each case reads as the caller sends
// it, and a hex view of bytes for readable failures.
#pragma once

#include <string>

namespace lintel {

inline const std::string IAC = "\xff", DONT = "\xfe", DO = "\xfd", WONT = "\xfc", WILL = "\xfb";
inline const std::string SB = "\xfa", GA = "\xf9", EL = "\xf8", EC = "\xf7", AYT = "\xf6",
                         AO = "\xf5", IP = "\xf4", BRK = "\xf3", DM = "\xf2", NOP = "\xf1",
                         SE = "\xf0";
inline const std::string BINARY{'\0'}, ECHO = "\x01", SGA = "\x03", TTYPE = "\x18",
                         NAWS = "\x1f", LINEMODE = "\x22", NEW_ENVIRON = "\x27",
                         COMPRESS2 = "\x56";

// Printable ASCII as is, every other byte as <hex>.
std::string Visible(const std::string& bytes);

}  // namespace lintel
