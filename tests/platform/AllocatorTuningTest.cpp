// The allocator setting for large documents must take effect: freed small
// blocks are merged at once instead of waiting in glibc's fast bins.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/AllocatorTuning.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tk3d {
namespace {

#ifdef __linux__
// Anonymous pages of the test's own, unmapped however it ends.
struct TPages {
    explicit TPages(size_t count)
        : Page(size_t(sysconf(_SC_PAGESIZE))),
          Count(count),
          Map(static_cast<uint8_t*>(
              mmap(nullptr, count * Page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0))) {}
    ~TPages() {
        if (Mapped()) munmap(Map, Count * Page);
    }
    bool Mapped() const { return static_cast<void*>(Map) != MAP_FAILED; }
    // Bit 0 of each: whether the page is resident.
    bool Resident(std::vector<unsigned char>& resident) const {
        resident.assign(Count, 0);
        return mincore(Map, Count * Page, resident.data()) == 0;
    }

    const size_t Page, Count;
    uint8_t* const Map;
};
#endif

TEST(AllocatorTuning, FreedSmallBlocksWaitInNoFastBin) {
#ifndef __GLIBC__
    GTEST_SKIP() << "glibc only";
#else
    TuneAllocatorForDocuments();
    // Threads of earlier tests may have left blocks in their own arenas.
    const size_t waiting = mallinfo2().fsmblks;
    std::vector<void*> blocks;
    for (int i = 0; i < 10000; ++i) blocks.push_back(std::malloc(40));
    for (void* b : blocks) std::free(b);
    EXPECT_EQ(mallinfo2().fsmblks, waiting);
#endif
}

TEST(AllocatorTuning, PopulatingSuppliesTheWholePagesOfTheRangeOnly) {
#if !defined(__linux__) || !defined(MADV_POPULATE_WRITE)
    GTEST_SKIP() << "no populating on this system";
#else
    const TPages pages(16);
    ASSERT_TRUE(pages.Mapped());
    uint8_t* const map = pages.Map;
    const size_t page = pages.Page;
    // From inside page 1 to inside page 10: pages 2 to 9 are whole.
    PopulatePages(map + page + 100, map + 10 * page + 50);
    std::vector<unsigned char> resident;
    ASSERT_TRUE(pages.Resident(resident));
    for (size_t i = 0; i < pages.Count; ++i) EXPECT_EQ(resident[i] & 1, i >= 2 && i <= 9 ? 1 : 0) << "page " << i;
    EXPECT_EQ(map[5 * page], 0);  // supplied pages are zero, as faulted ones
    // An empty or reversed range supplies nothing.
    PopulatePages(map + 12 * page, map + 12 * page);
    PopulatePages(map + 14 * page, map + 13 * page);
    ASSERT_TRUE(pages.Resident(resident));
    EXPECT_EQ(resident[12] & 1, 0);
    EXPECT_EQ(resident[13] & 1, 0);
#endif
}

TEST(AllocatorTuning, DiscardingGivesBackTheWholePagesOfTheRangeOnly) {
#ifndef __linux__
    GTEST_SKIP() << "no discarding on this system";
#else
    const TPages pages(12);
    ASSERT_TRUE(pages.Mapped());
    uint8_t* const map = pages.Map;
    const size_t page = pages.Page;
    for (size_t i = 0; i < pages.Count * page; ++i) map[i] = 7;
    // From inside page 1 to inside page 8: pages 2 to 7 go.
    DiscardPages(map + page + 100, map + 8 * page + 50);
    std::vector<unsigned char> resident;
    ASSERT_TRUE(pages.Resident(resident));
    for (size_t i = 0; i < pages.Count; ++i) {
        EXPECT_EQ(resident[i] & 1, i >= 2 && i <= 7 ? 0 : 1) << "page " << i;
        EXPECT_EQ(map[i * page + page / 2], i >= 2 && i <= 7 ? 0 : 7) << "page " << i;
    }
    // The ends of the range, on pages shared with what lies around it, stay.
    EXPECT_EQ(map[page + 100], 7);
    EXPECT_EQ(map[8 * page + 49], 7);
#endif
}

}  // namespace
}  // namespace tk3d
