#pragma once
// The failures of the rentora tool: what could not be done, said in a line
// for the office, with the kind that decides the exit status.
#include <stdexcept>
#include <string>

namespace rentora::tool {

class ToolError : public std::runtime_error {
 public:
  enum class Kind {
    Usage,        // a wrong command line
    InUse,        // a data file is held by a program
    CannotRead,   // a file or archive could not be read
    CannotWrite,  // an archive, a data file or an output could not be written
    BadArchive,   // an archive that is not a backup of an office, or a hostile one
    Interrupted,  // an operation cut off waits in RENTORA.JNL to be undone
  };
  ToolError(Kind kind, const std::string& what, int system_errno = 0, int error_code = 0)
      : std::runtime_error(what), kind_(kind), errno_(system_errno), code_(error_code) {}
  Kind kind() const { return kind_; }
  // The operating system's error number behind it; 0 when there is none.
  int system_errno() const { return errno_; }
  // The system's error code (common/errors.h) of the file operation behind
  // it; 0 when there is none.
  int error_code() const { return code_; }

  // A failed file operation of the files seam, with the code it gave:
  // "path: reason", the code's description when no reason is given.
  static ToolError of_file(Kind kind, const std::string& path, int code,
                           const std::string& reason = "");

 private:
  Kind kind_;
  int errno_;
  int code_;
};

// "what: the system's reason" for a failed call that set errno.
std::string with_reason(const std::string& what, int err);

// The failure of a call that set errno, with the system's reason.
inline ToolError system_failure(ToolError::Kind kind, const std::string& what, int err) {
  return ToolError(kind, with_reason(what, err), err);
}

}  // namespace rentora::tool
