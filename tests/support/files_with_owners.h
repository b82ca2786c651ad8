#pragma once
// A directory's files with the owners a test gives them: a file planted by
// another user, without the rights to make one.
#include <map>
#include <string>

#include "support/faulty_file_system.h"

namespace rentora {

struct FilesWithOwners : FaultyFileSystem {
  using FaultyFileSystem::FaultyFileSystem;
  struct Owner {
    unsigned long user;
    bool mine;
  };
  std::map<std::string, Owner> owners;
  int facts(const std::string& name, FileFacts& out) override {
    const int code = FaultyFileSystem::facts(name, out);
    if (const auto it = owners.find(name); it != owners.end()) {
      out.owner = it->second.user;
      out.mine = it->second.mine;
    }
    return code;
  }
};

}  // namespace rentora
