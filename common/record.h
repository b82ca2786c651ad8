#pragma once
// A fixed-length record buffer with its field accessors: text padded with
// spaces, 16-bit little-endian integers and MBF numbers.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/mbf.h"

namespace rentora {

// A field of a record: its byte offset and width.
struct Field {
  std::size_t offset;
  std::size_t width;
};

// A record's bytes where they stand (a kept block of its file), read with
// the record's own field accessors; valid while those bytes stay.
class RecordView {
 public:
  explicit RecordView(const std::uint8_t* bytes) : bytes_(bytes) {}
  const std::uint8_t* data() const { return bytes_; }
  std::string_view view(Field f) const {
    return {reinterpret_cast<const char*>(bytes_ + f.offset), f.width};
  }
  float number(Field f) const { return mbf::decode(bytes_ + f.offset); }

 private:
  const std::uint8_t* bytes_;
};

class Record {
 public:
  explicit Record(std::size_t length) : bytes_(length, 0) {}

  std::size_t length() const { return bytes_.size(); }
  std::uint8_t* data() { return bytes_.data(); }
  const std::uint8_t* data() const { return bytes_.data(); }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  // The field's bytes as stored (trailing spaces included).
  std::string text(Field f) const;
  // The same bytes in place, valid until the record changes (for printing).
  std::string_view view(Field f) const {
    return {reinterpret_cast<const char*>(bytes_.data() + f.offset), f.width};
  }
  // Stores text left-justified, padded with spaces or cut to the width.
  void set_text(Field f, std::string_view value);

  // A signed 16-bit integer in the first two bytes; further bytes are spaces.
  int integer(Field f) const;
  void set_integer(Field f, int value);

  // An MBF single in the first four bytes; further bytes are spaces.
  float number(Field f) const { return mbf::decode(bytes_.data() + f.offset); }
  void set_number(Field f, float value);

  // The same bytes to read in place.
  operator RecordView() const { return RecordView(bytes_.data()); }

  // Every byte set to zero (a record never written).
  void clear();

  bool operator==(const Record&) const = default;

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace rentora
