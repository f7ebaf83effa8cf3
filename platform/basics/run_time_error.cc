/*
 * Turns failures into thrown RunTimeError values and maps errno values onto the framework's error
 * numbers, so a failed system call can be raised with its table code.
 */
#include "platform/basics/run_time_error.h"

#include <cerrno>

namespace lintel {

void RaiseRunTimeError(int16_t code, int16_t location) { throw RunTimeError{code, location}; }

void RaiseRunTimeErrorAbout(int16_t code, const std::string& subject) {
  throw RunTimeError{code, 0, subject};
}

int16_t ErrorCodeForErrno(int error) {
  switch (error) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR: return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return kPermissionDenied;
    case ENOSPC:
    case EDQUOT: return kDiskFull;
    case ENXIO:
    case ENODEV:
    case EBUSY: return kDeviceUnavailable;
    // EIO and every other errno without a case above end up as 57.
    default: return kDeviceIoError;
  }
}

}  // namespace lintel
