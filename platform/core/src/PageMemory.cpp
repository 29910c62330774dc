#include "PageMemory.h"

#include <sys/mman.h>

#include <cstdint>

namespace {
size_t Rounded(size_t bytes) { return (bytes + platform::kLargePageBytes - 1) & ~(platform::kLargePageBytes - 1); }
}  // namespace

void* platform::AllocateLargePages(size_t bytes) {
    if (bytes == 0 || bytes > SIZE_MAX - 2 * kLargePageBytes) return nullptr;
    const size_t size = Rounded(bytes);
    // Mapped with room to spare, then cut to a large-page boundary: only an aligned range can be
    // backed by large pages.
    const size_t mapped = size + kLargePageBytes;
    void* raw = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kLargePageBytes - 1) & ~std::uintptr_t{kLargePageBytes - 1};
    if (aligned > start) ::munmap(raw, aligned - start);
    const std::uintptr_t end = start + mapped, used = aligned + size;
    if (end > used) ::munmap(reinterpret_cast<void*>(used), end - used);
    void* block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    ::madvise(block, size, MADV_HUGEPAGE);  // a hint: without it the block works with small pages
#endif
    return block;
}

void platform::FreeLargePages(void* block, size_t bytes) {
    if (block && bytes) ::munmap(block, Rounded(bytes));
}
