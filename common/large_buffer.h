#pragma once
// Room for megabytes that are filled once and soon let go (an operation's
// journal and the records it is to write). From a megabyte up it is mapped
// where the system can give it huge pages, so that filling it costs one page
// fault for each 2 MiB rather than one for each 4 KiB page; smaller rooms
// come from the heap. Its bytes are never filled first.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace rentora {

class LargeBuffer {
 public:
  LargeBuffer() = default;
  explicit LargeBuffer(std::size_t size);
  ~LargeBuffer();
  LargeBuffer(LargeBuffer&& other) noexcept;
  LargeBuffer& operator=(LargeBuffer&& other) noexcept;
  LargeBuffer(const LargeBuffer&) = delete;
  LargeBuffer& operator=(const LargeBuffer&) = delete;

  std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }
  std::span<const std::uint8_t> bytes() const { return {data_, size_}; }

  // The size from which rooms are mapped.
  static constexpr std::size_t kMapped = 1024 * 1024;

 private:
  void release() noexcept;

  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::unique_ptr<std::uint8_t[]> heap_;  // a room below kMapped
  void* map_ = nullptr;                   // a mapped room and its length
  std::size_t mapped_ = 0;
};

}  // namespace rentora
