// Large blocks taken straight from the system's pages, for stores that grow by megabytes. They
// are asked to be backed by large pages where the system offers them, so that filling a block
// costs one page fault per large page instead of one per 4 KB page. Include it directly.
#pragma once

#include <cstddef>

namespace platform {
// The size the blocks are rounded up to (and aligned on).
constexpr size_t kLargePageBytes = size_t{2} << 20;
// A block of at least bytes, rounded up to kLargePageBytes; nullptr when the system refuses. Its
// pages read as zero and take memory only once touched.
void* AllocateLargePages(size_t bytes);
// Gives back a block of AllocateLargePages; bytes as asked for.
void FreeLargePages(void* block, size_t bytes);
}  // namespace platform
