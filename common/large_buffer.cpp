/*
 * Takes a buffer's room from the heap or, from kMapped up, from mmap, and frees it the same way.
 * At most one of heap_ and map_ is set at a time, and data_ points to that room. Moving passes the
 * room on and leaves the source empty.
 */
#include "common/large_buffer.h"

#include <sys/mman.h>

#include <new>
#include <utility>

namespace rentora {
namespace {

constexpr std::size_t kHugePage = 2 * 1024 * 1024;

std::size_t round_up(std::size_t n, std::size_t unit) {
  return (n + unit - 1) / unit * unit;
}

}  // namespace

LargeBuffer::LargeBuffer(std::size_t size) : size_(size) {
  if (size < kMapped) {
    heap_ = std::make_unique_for_overwrite<std::uint8_t[]>(size == 0 ? 1 : size);
    data_ = heap_.get();
    return;
  }
  // Mapped with a huge page's room to spare, then cut to whole huge pages
  // on their boundaries.
  const std::size_t length = round_up(size, kHugePage);
  void* const whole = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                             MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (whole == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(whole);
  const std::uintptr_t aligned = round_up(start, kHugePage);
  if (aligned > start) ::munmap(whole, aligned - start);
  // A mapping that starts 0.5 MiB past a boundary loses 1.5 MiB in front and 0.5 MiB here; one
  // already on a boundary loses the whole spare 2 MiB here.
  const std::size_t after = kHugePage - (aligned - start);
  if (after > 0) ::munmap(reinterpret_cast<void*>(aligned + length), after);
  map_ = reinterpret_cast<void*>(aligned);
  mapped_ = length;
  // Only advice: without huge pages the room is as any other.
  (void)::madvise(map_, mapped_, MADV_HUGEPAGE);
  data_ = static_cast<std::uint8_t*>(map_);
}

LargeBuffer::~LargeBuffer() {
  release();
}

// The members' defaults are empty, so the release() in the assignment frees nothing.
LargeBuffer::LargeBuffer(LargeBuffer&& other) noexcept {
  *this = std::move(other);
}

LargeBuffer& LargeBuffer::operator=(LargeBuffer&& other) noexcept {
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    heap_ = std::move(other.heap_);
    map_ = std::exchange(other.map_, nullptr);
    mapped_ = std::exchange(other.mapped_, 0);
  }
  return *this;
}

void LargeBuffer::release() noexcept {
  // The length to unmap is the rounded one, not size_.
  if (map_ != nullptr) ::munmap(map_, mapped_);
  map_ = nullptr;
  mapped_ = 0;
  heap_.reset();
  data_ = nullptr;
  size_ = 0;
}

}  // namespace rentora
