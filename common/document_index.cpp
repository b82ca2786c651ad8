#include "common/document_index.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "common/cp437.h"
#include "common/csv_text.h"

namespace rentora {

int sync_folder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int r = ::fsync(fd);
  const int e = errno;
  ::close(fd);
  return r != 0 && e != EINVAL && e != EROFS ? e : 0;
}

std::string DocumentIndex::row(std::string_view file_name, const TenantDocument& d) {
  std::string row;
  csv::append_text_field(row, file_name);
  char date[64];
  std::snprintf(date, sizeof date, ",%04ld-%02ld-%02ld,", d.day / 10000, d.day / 100 % 100,
                d.day % 100);
  row += date;
  row += std::to_string(d.number);
  for (const std::string* text : {&d.tenant_name, &d.tenant_address, &d.tenant_city_st_zip}) {
    row += ',';
    csv::append_text_field(row, cp437::to_utf8(*text));
  }
  row += ',';
  csv::append_text_field(row, d.kind);
  row += ',';
  if (d.balance) row += csv::amount_text(*d.balance);
  row += "\r\n";
  return row;
}

int DocumentIndex::append(std::string_view file_name, const TenantDocument& document) const {
  const int fd =
      ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW, 0660);
  if (fd < 0) return errno;
  // One writer at a time (another copy of the program may file into the
  // same folder), so that the header is written once and rows never mix.
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  int error = 0;
  struct stat st {};
  if (::fstat(fd, &st) != 0) error = errno;
  std::string bytes = error == 0 && st.st_size == 0 ? kHeader : "";
  bytes += row(file_name, document);
  std::size_t written = 0;
  while (error == 0 && written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  if (error == 0 && ::fdatasync(fd) != 0) error = errno;
  // A new index's own name is on the disk too.
  if (error == 0 && st.st_size == 0) error = sync_folder(folder_);
  // A row cut off part-way, or not surely on the disk, is taken back: the
  // index holds whole rows of files in place only.
  if (error != 0 && written > 0) {
    if (::ftruncate(fd, st.st_size) == 0) ::fdatasync(fd);
  }
  ::close(fd);
  return error;
}

}  // namespace rentora
