// Large blocks (a decoded picture, its drawable form) go back to the system
// as soon as they are let go. glibc otherwise raises its threshold for such
// blocks after the first is freed and keeps the later ones in its heap, so a
// picture forgotten after two seconds unseen would stay resident all the same.
#include <malloc.h>

#include "kit/kit_internal.h"

namespace kit::detail {

void release_large_blocks_at_once()
{
    constexpr int large_block_bytes = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, large_block_bytes);
}

}  // namespace kit::detail
