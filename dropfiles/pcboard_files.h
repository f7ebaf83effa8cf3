// What the PCBoard reader and writer agree on: the record lengths of
// PCBOARD.SYS and USERS.SYS, and where PCBOARD.SYS sits in USERS.SYS mode.
#pragma once

#include <cstddef>
#include <string>

namespace lintel {

constexpr size_t kPcboardSysLength = 128;
constexpr size_t kUsersSysLength = 258;

// The path without its last 9 characters ("USERS.SYS"), then "PCBOARD.SYS".
std::string PcboardSysBesideUsersSys(const std::string& usersSysPath);

}  // namespace lintel
