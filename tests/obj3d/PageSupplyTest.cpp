// Memory one thread asks for is supplied by another, in the order asked,
// and only the memory asked for.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "obj3d/PageSupply.h"

namespace tk3d {
namespace {

#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
// Which of the pages from `map` on are resident.
std::vector<bool> Resident(uint8_t* map, size_t pages) {
    std::vector<unsigned char> flags(pages);
    EXPECT_EQ(mincore(map, pages * size_t(sysconf(_SC_PAGESIZE)), flags.data()), 0);
    return {flags.begin(), flags.end()};
}
#endif

TEST(PageSupply, AnotherThreadSuppliesWhatWasAskedInTurn) {
#if !defined(__linux__) || !defined(MADV_POPULATE_WRITE)
    GTEST_SKIP() << "no populating on this system";
#else
    const size_t page = size_t(sysconf(_SC_PAGESIZE)), pages = 12;
    auto* map = static_cast<uint8_t*>(
        mmap(nullptr, pages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(static_cast<void*>(map), MAP_FAILED);
    TPageSupply supply;
    std::thread asker([&] {
        SetThreadPageSupply(&supply);
        EXPECT_EQ(ThreadPageSupply(), &supply);
        ThreadPageSupply()->Request(map + page, map + 3 * page);
        ThreadPageSupply()->Request(map + 8 * page, map + 7 * page);  // reversed: nothing
        ThreadPageSupply()->Request(map + 5 * page, map + 6 * page);
    });
    asker.join();
    EXPECT_EQ(ThreadPageSupply(), nullptr);  // this thread supplies its own

    EXPECT_TRUE(supply.SupplyOne());
    std::vector<bool> r = Resident(map, pages);
    EXPECT_TRUE(r[1] && r[2]);
    EXPECT_FALSE(r[0] || r[3] || r[5]);
    EXPECT_TRUE(supply.SupplyOne());
    r = Resident(map, pages);
    EXPECT_TRUE(r[5]);
    EXPECT_FALSE(r[4] || r[6] || r[7]);
    EXPECT_FALSE(supply.SupplyOne());

    supply.Request(map + 9 * page, map + 10 * page);
    supply.Clear();
    EXPECT_FALSE(supply.SupplyOne());
    EXPECT_FALSE(Resident(map, pages)[9]);
    munmap(map, pages * page);
#endif
}

}  // namespace
}  // namespace tk3d
