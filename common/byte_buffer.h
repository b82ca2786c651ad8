#pragma once
// A growing run of bytes appended to in place: the printer's held lines.
// Appends cost a bounds test and a copy; the room grows by doubling and is
// kept when the bytes are taken out.
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace rentora {

class ByteBuffer {
 public:
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::string_view view() const { return std::string_view(data_.get(), size_); }

  void append(const char* bytes, std::size_t n) {
    if (n > room_ - size_) grow(n);
    if (n > 0) std::memcpy(data_.get() + size_, bytes, n);
    size_ += n;
  }
  void append(std::string_view bytes) { append(bytes.data(), bytes.size()); }
  void append(std::size_t n, char c) {
    if (n > room_ - size_) grow(n);
    if (n > 0) std::memset(data_.get() + size_, c, n);
    size_ += n;
  }
  // Takes the first `n` bytes out; the rest moves to the front.
  void erase_front(std::size_t n) {
    if (n >= size_) {
      size_ = 0;
      return;
    }
    std::memmove(data_.get(), data_.get() + n, size_ - n);
    size_ -= n;
  }
  void clear() { size_ = 0; }

 private:
  void grow(std::size_t n) {
    std::size_t room = room_ < 256 ? 256 : room_;
    while (room - size_ < n) room *= 2;
    auto bigger = std::make_unique_for_overwrite<char[]>(room);
    if (size_ > 0) std::memcpy(bigger.get(), data_.get(), size_);
    data_ = std::move(bigger);
    room_ = room;
  }

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t room_ = 0;
};

}  // namespace rentora
