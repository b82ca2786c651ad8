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
  };
  ToolError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// "what: the system's reason" for a failed call that set errno.
std::string with_reason(const std::string& what, int err);

}  // namespace rentora::tool
