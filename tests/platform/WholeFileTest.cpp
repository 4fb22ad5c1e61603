// A file read in parts must come out byte for byte as read in one, and a
// file shorter than its expected size must end where its bytes end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "objects/WorkProgress.h"
#include "platform/Parallel.h"
#include "platform/WholeFile.h"

namespace tk3d {
namespace {

class WholeFileTest : public ::testing::Test {
protected:
    void TearDown() override { SetParallelParts(0); }

    // Writes n bytes of a pattern that shows any misplaced part.
    static std::string FileOf(int64_t n) {
        const std::string path = ::testing::TempDir() + "whole-" + std::to_string(n) + ".bin";
        std::vector<uint8_t> bytes(static_cast<size_t>(n));
        for (int64_t i = 0; i < n; ++i) bytes[size_t(i)] = uint8_t(i * 7 + i / 4093);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(n));
        return path;
    }

    // Reads `expected` bytes of the file; answers the bytes read.
    static std::vector<uint8_t> Read(const std::string& path, int64_t expected, int64_t& got,
                                     const TWorkProgress* progress = nullptr) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        EXPECT_GE(fd, 0);
        std::vector<uint8_t> buffer(size_t(expected), 0xEE);
        try {
            got = ReadWholeFile(fd, buffer.data(), expected, progress);
        } catch (...) {
            ::close(fd);
            throw;
        }
        ::close(fd);
        buffer.resize(size_t(got));
        return buffer;
    }
};

TEST_F(WholeFileTest, PartsReadWhatOneReads) {
    constexpr int64_t kMB = 1 << 20;
    struct TCase {
        int64_t fileBytes, expected;
    } cases[] = {
        {0, 0},
        {5, 5},
        {9 * kMB + 3, 9 * kMB + 3},    // two parts, with a remainder
        {17 * kMB + 1, 17 * kMB + 1},  // four parts
        // Shorter than expected: within the first part, at a part's
        // start, within a later part.
        {3 * kMB, 9 * kMB},
        {9 * kMB / 2, 9 * kMB},
        {6 * kMB + 11, 9 * kMB},
    };
    for (const TCase& c : cases) {
        const std::string path = FileOf(c.fileBytes);
        SetParallelParts(1);
        int64_t gotOne = -1;
        const std::vector<uint8_t> one = Read(path, c.expected, gotOne);
        EXPECT_EQ(gotOne, c.fileBytes) << c.fileBytes;
        for (unsigned parts : {2u, 4u}) {
            SetParallelParts(parts);
            int64_t got = -1;
            EXPECT_TRUE(Read(path, c.expected, got) == one) << c.fileBytes << " in " << parts;
            EXPECT_EQ(got, c.fileBytes) << c.fileBytes << " in " << parts;
        }
        ::unlink(path.c_str());
    }
}

TEST_F(WholeFileTest, ACancelStopsEveryPart) {
    const std::string path = FileOf(int64_t(9) << 20);
    TWorkProgress progress;
    progress.Cancel();
    for (unsigned parts : {1u, 2u}) {
        SetParallelParts(parts);
        int64_t got = -1;
        EXPECT_THROW(Read(path, int64_t(9) << 20, got, &progress), TWorkCancelled) << parts;
    }
    ::unlink(path.c_str());
}

}  // namespace
}  // namespace tk3d
