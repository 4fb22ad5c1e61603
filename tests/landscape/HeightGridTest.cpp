// The height grid of old documents and the table of height colours.
#include <gtest/gtest.h>

#include <filesystem>

#include "WriteModules.h"
#include "landscape/Delaunay.h"
#include "landscape/HeightColors.h"
#include "landscape/HeightGrid.h"
#include "layoutfile/Errors.h"
#include "layoutfile/Stream.h"
#include "platform/MyRegistry.h"

namespace tk3d {
namespace {

// Writes the grid with the fixture writer, loads it into a TLandschaft from memory and returns a
// copy of its grid.
THeightGrid ReadGrid(const tk3dw::WGrid& g) {
    tk3dw::TLayoutWriter w;
    tk3dw::WriteGrid(w, g);
    TMemoryStream s(w.bytes);
    TLandschaft l;
    l.Load(s);
    // The reader must stop exactly at the end of the grid's bytes, neither short of it nor past
    // it.
    EXPECT_EQ(s.Position(), int64_t(w.bytes.size()));
    return l.fGrid;
}

// The height at each crossing is x + y, so any record can be checked by its coordinates.
int32_t Sum(int32_t x, int32_t y) { return x + y; }

TEST(HeightGrid, LinesAreDistinctAbsoluteValues) {
    // The duplicate 500 is dropped and −300 is read as 300, which leaves x lines {0, 500} and y
    // lines {0, 300, 600}. The record at x = 500, y = 600 holds 1100, and the extent reports y as
    // −600.
    const THeightGrid g = ReadGrid(tk3dw::MakeGrid({0, 500, 500}, {0, -300, 300, 600}, Sum));
    EXPECT_EQ(g.fXLines.Values(), (std::vector<int32_t>{0, 500}));
    EXPECT_EQ(g.fYLines.Values(), (std::vector<int32_t>{0, 300, 600}));
    ASSERT_EQ(g.fData.size(), 2u);
    EXPECT_EQ(g.fData[1][2].Height, 1100);
    EXPECT_EQ(g.GridExtent(), (TPoint{500, -600}));
}

// Three x lines by two y lines need six records, so a count of five must be refused.
TEST(HeightGrid, RecordsThatCannotFitAreAReadError) {
    tk3dw::WGrid g = tk3dw::MakeGrid({0, 10, 20}, {0, 10}, Sum);
    g.recordCount = 5;  // six are needed
    tk3dw::TLayoutWriter w;
    tk3dw::WriteGrid(w, g);
    TMemoryStream s(w.bytes);
    TLandschaft l;
    EXPECT_THROW(l.Load(s), EReadError);

    // Many lines, few bytes: refused before the records are allocated.
    tk3dw::WGrid big;
    // 5000 × 5000 crossings with a record count of 0 must fail before 25 million records are
    // allocated.
    for (int i = 0; i < 5000; ++i) big.xs.push_back(i), big.ys.push_back(i);
    big.recordCount = 0;
    w = {};
    tk3dw::WriteGrid(w, big);
    TMemoryStream s2(w.bytes);
    EXPECT_THROW(l.Load(s2), EReadError);
}

// Six crossings (three x by two y) become six vertices, with y stored negated, for example (14,
// −7) with height 21. HeightAt matches only exact line crossings, so x = 15 finds nothing.
TEST(HeightGrid, EveryCrossingBecomesAPointWithItsOwnRecord) {
    // Lines off the 10 mm raster keep their own heights.
    const THeightGrid g = ReadGrid(tk3dw::MakeGrid({0, 14, 26}, {0, 7}, Sum));
    TDelaunay t;
    g.ConvertToVertices(t);
    ASSERT_EQ(t.VertexCount(), 6);
    EXPECT_EQ(t.Vertex(1), (dVertex{0, 0, 0, 0x8000}));
    EXPECT_EQ(t.Vertex(2), (dVertex{0, -7, 7, 0x8007}));
    EXPECT_EQ(t.Vertex(4), (dVertex{14, -7, 21, 0x8015}));
    EXPECT_EQ(t.Vertex(6).Z, 33);
    const THeightData* d = g.HeightAt(14, -7);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Height, 21);
    EXPECT_EQ(g.HeightAt(15, -7), nullptr);
}

// The table is empty until SetDefaults and then gives 0. With the defaults, heights at or below
// −50 give 0xFF0000, heights at or above 300 give 0xFFFFFF, and heights between these get their
// own entries.
TEST(HeightColors, DefaultTable) {
    TLandFarbList l;
    EXPECT_EQ(l.ColorForHeight(25), 0u);
    l.SetDefaults();
    struct {
        int32_t h;
        TColorRef c;
    } cases[] = {{0, 0x008000}, {25, 0x009C00}, {400, 0xFFFFFF}, {-100, 0xFF0000}, {-50, 0xFF0000},
                 {75, 0x00D478}, {300, 0xFFFFFF}};
    for (const auto& c : cases) EXPECT_EQ(l.ColorForHeight(c.h), c.c) << c.h;
}

// Points the configuration root at a temporary directory for this process. TearDown restores the
// previous value, removes the directory and reloads the colours, so later tests see the normal
// table.
class HeightColorsRegistry : public testing::Test {
protected:
    void SetUp() override {
        fRoot = std::filesystem::temp_directory_path() / ("tk3d-colors-" + std::to_string(::getpid()));
        std::filesystem::remove_all(fRoot);
        if (const char* old = std::getenv("TK3D_CONFIG_ROOT")) fOld = old;
        setenv("TK3D_CONFIG_ROOT", fRoot.c_str(), 1);
    }
    void TearDown() override {
        if (fOld)
            setenv("TK3D_CONFIG_ROOT", fOld->c_str(), 1);
        else
            unsetenv("TK3D_CONFIG_ROOT");
        std::filesystem::remove_all(fRoot);
        ReloadHeightColors();
    }
    std::filesystem::path fRoot;
    std::optional<std::string> fOld;
};

// Packs the height and the colour as two little-endian 32-bit values into eight bytes; h = −20
// gives the bytes EC FF FF FF first.
TRegBinary Entry(int32_t h, TColorRef c) {
    TRegBinary b(8);
    for (int i = 0; i < 4; ++i) {
        b[size_t(i)] = uint8_t(uint32_t(h) >> (8 * i));
        b[size_t(4 + i)] = uint8_t(c >> (8 * i));
    }
    return b;
}

// The values are read as Color00, Color01 and so on, stopping at the first missing name, so
// Color05 after the gap at Color04 is never seen. The duplicate height 100 keeps its first colour,
// and the entries come out sorted: −20, 40, 100.
TEST_F(HeightColorsRegistry, EntriesInHeightOrderUntilOneIsMissing) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(std::string("\\") + kPlannerBaseKey + "\\Settings\\Color assignments", true));
    reg.WriteBinary("Color00", Entry(100, 0x0000FF));
    reg.WriteBinary("Color01", Entry(-20, 0x00FF00));
    reg.WriteBinary("Color02", Entry(100, 0x123456));  // height already there
    reg.WriteBinary("Color03", Entry(40, 0xFF0000));
    reg.WriteBinary("Color05", Entry(500, 0xFFFFFF));  // after the gap: not read
    // Comparing the file's write time before and after shows that reloading the colours writes
    // nothing back.
    const auto before = std::filesystem::last_write_time(RegistryFilePath(TRegRoot::CurrentUser));
    ReloadHeightColors();
    const std::vector<THeightColor>& e = HeightColors().Entries();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].Height, -20);
    EXPECT_EQ(e[1].Height, 40);
    EXPECT_EQ(e[2].Color, 0x0000FFu);
    // Reading leaves the planner's settings untouched.
    EXPECT_EQ(std::filesystem::last_write_time(RegistryFilePath(TRegRoot::CurrentUser)), before);
}

// With no key under the empty root, the seven default entries apply.
TEST_F(HeightColorsRegistry, WithoutTheKeyTheDefaults) {
    ReloadHeightColors();
    EXPECT_EQ(HeightColors().Entries().size(), 7u);
    EXPECT_EQ(ColorForHeight(0), 0x8000u);
}

}  // namespace
}  // namespace tk3d
