/*
 * Turns the system's errno values into the program's own error codes, and those codes into short
 * words. Disk and printer have separate tables because one errno can mean different things: ENOSPC
 * is 61 for a data file but 27 for the printer. Neither table returns 0, the value callers take as
 * done, so they are to be asked only after a call has failed.
 */
#include "common/errors.h"

#include <cerrno>

namespace rentora {

int disk_error_code(int e) {
  switch (e) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return error::kDiskFull;
    case EWOULDBLOCK:
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return error::kPermissionDenied;
    case EISDIR:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    // PosixFileSystem::open_existing looks for a missing file only after this code, so ENOENT must
    // stay in this group. ELOOP, from a link opened with O_NOFOLLOW, gets the same code but
    // remains an error there.
    case ENOENT:
      return error::kPathFileAccess;
    case EMFILE:
    case ENFILE:
      return error::kTooManyFiles;
    case EBADF:
      return error::kBadFileNumber;
    case EEXIST:
      return error::kFileAlreadyExists;
    default:
      return error::kDiskMedia;
  }
}

int printer_error_code(int e) {
  switch (e) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
    case EACCES:
    case EPERM:
    case ENOTDIR:
    case EISDIR:
      return error::kDeviceUnavailable;
    case EAGAIN:
    case ETIMEDOUT:
    case EBUSY:
      return error::kDeviceTimeout;
    case EPIPE:
    case ECONNRESET:
      return error::kDeviceFault;
    case ENOSPC:
      // The printer drivers' word for a printer out of paper; a full disk
      // under a plain-file destination is told apart by the destination.
      return error::kOutOfPaper;
    default:
      return error::kDeviceIo;
  }
}

// Codes without a case of their own, such as kOverflow (6), come out as plain "error".
std::string describe_error(int code) {
  switch (code) {
    case error::kDeviceTimeout:
      return "device timeout";
    case error::kDeviceFault:
      return "device fault";
    case error::kOutOfPaper:
      return "out of paper";
    case error::kDeviceIo:
      return "device I/O error";
    case error::kDeviceUnavailable:
      return "device unavailable";
    case error::kDiskFull:
      return "disk full";
    case error::kFileAlreadyOpen:
      return "file already open";
    case error::kPermissionDenied:
      return "permission denied (file in use or write-protected)";
    case error::kPathFileAccess:
      return "path/file access error";
    case error::kBadFileNumber:
      return "bad file number";
    case error::kFileAlreadyExists:
      return "file already exists";
    case error::kBadRecordNumber:
      return "bad record number";
    case error::kTooManyFiles:
      return "too many files";
    case error::kDiskMedia:
      return "disk media error";
    default:
      return "error";
  }
}

}  // namespace rentora
