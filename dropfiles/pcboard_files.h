// What the PCBoard reader and writer agree on besides the layout: where the
// host's other files sit beside PCBOARD.SYS and USERS.SYS, and how a
// fixed-width text field reads.
#pragma once

#include <cstddef>
#include <string>

#include "dropfiles/binary_fields.h"

namespace lintel {

// The path with its last count characters replaced by the name's end;
// in lower case when what it replaces has no capital, as hosts that write
// lower-case names write all of them so.
std::string ReplaceNameEnd(const std::string& path, size_t count, const std::string& end);

// The path without its last 9 characters ("USERS.SYS"), then "PCBOARD.SYS".
std::string PcboardSysBesideUsersSys(const std::string& usersSysPath);

// A text field with every NUL read as a blank, then trimmed: hosts that
// zero-fill a record pad its names with NULs.
std::string NulToBlankTrimmed(const std::string& record, TextField field);

// PCBOARD.SYS's graphics byte as the door keeps it: "Y" for "Y", "N" for
// anything else.
std::string GraphicsTextOf(const std::string& pcboardSysRecord);

}  // namespace lintel
