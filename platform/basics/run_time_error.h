// Run-time errors and the one program end: both travel as exceptions so that
// destructors close files on the way out and only main ends the process.
#pragma once

#include <cstdint>
#include <string>

namespace lintel {

// Error numbers of the framework's error table that the platform raises.
enum ErrorCode : int16_t {
  kIllegalFunctionCall = 5,  // an argument out of range
  kOverflow = 6,             // a value that does not fit its type
  kFileNotFound = 53,
  kBadFileNameOrNumber = 52,
  kDeviceIoError = 57,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kPathFileAccessError = 75,  // a directory where a file was expected
  kPathNotFound = 76,
};

struct RunTimeError {
  int16_t code;
  int16_t location = 0;
  std::string subject = "";  // what it befell (a file's path, a line), for the sysop; may be empty
};

// Thrown by ExitDoor and the error trap; only main (or a test) catches it.
struct ProgramEnd {
  int status = 0;
};

[[noreturn]] void RaiseRunTimeError(int16_t code, int16_t location = 0);
// The same, naming what it befell.
[[noreturn]] void RaiseRunTimeErrorAbout(int16_t code, const std::string& subject);

// The error number for a failed system call's errno.
int16_t ErrorCodeForErrno(int error);

}  // namespace lintel
