// What the PCBoard reader and writer agree on: the record lengths of
// PCBOARD.SYS and USERS.SYS, where the host's other files sit beside them,
// and how a fixed-width text field reads.
#pragma once

#include <cstddef>
#include <string>

namespace lintel {

constexpr size_t kPcboardSysLength = 128;
constexpr size_t kUsersSysLength = 258;

// The path with its last count characters replaced by the name's end;
// in lower case when what it replaces has no capital, as hosts that write
// lower-case names write all of them so.
std::string ReplaceNameEnd(const std::string& path, size_t count, const std::string& end);

// The path without its last 9 characters ("USERS.SYS"), then "PCBOARD.SYS".
std::string PcboardSysBesideUsersSys(const std::string& usersSysPath);

// A text field with every NUL read as a blank, then trimmed: hosts that
// zero-fill a record pad its names with NULs.
std::string NulToBlankTrimmed(const std::string& record, size_t offset, size_t width);

// PCBOARD.SYS byte 11 as the door keeps it: "Y" for "Y", "N" for anything
// else.
std::string GraphicsTextOf(const std::string& pcboardSysRecord);

}  // namespace lintel
