// The font table: keys, reference counts, lookups.
#include <gtest/gtest.h>

#include "obj3d/FontCache.h"

namespace tk3d {
namespace {

// Only the height is set, so fonts built here for different heights are told apart by the table
// and equal heights are matched.
TLogFontW Font(int32_t height) {
    TLogFontW f;
    f.lfHeight = height;
    return f;
}

TEST(FontTable, AddReleaseAndKeys) {
    TFontTable t;
    EXPECT_EQ(t.NextFreeKey(), 1);
    EXPECT_EQ(t.AddFont(Font(10)), 1);
    EXPECT_EQ(t.AddFont(Font(10)), 1);  // byte-identical: counted
    EXPECT_EQ(t.AddFont(Font(11)), 2);
    EXPECT_EQ(t.GetLogFont(2).lfHeight, 11);
    EXPECT_EQ(t.GetLogFont(3), TLogFontW{});
    // Two adds left key 1 with a count of two; this release drops it to one, so the font is still
    // found.
    t.ReleaseFont(1);
    EXPECT_EQ(t.GetLogFont(1).lfHeight, 10);
    t.ReleaseFont(1);
    EXPECT_EQ(t.GetLogFont(1), TLogFontW{});
    t.ReleaseFont(1);  // ignored
    t.ReleaseFont(0);
    t.ReleaseFont(-3);
    // Only key 2 is left, as key 1 went at its second release.
    EXPECT_EQ(t.Count(), 1u);
    EXPECT_EQ(t.AddFont(Font(12)), 1);  // the freed key is reused
}

TEST(FontTable, NextFreeKeyFindsTheFirstGap) {
    TFontTable t;
    for (int32_t key : {4, 1, 2, -7}) t.Insert({.Key = key, .RefCount = 1, .LogFont = Font(key)});
    EXPECT_EQ(t.NextFreeKey(), 3);
    size_t index = 0;
    // The table keeps its entries sorted by key (-7, 1, 2, 4), whatever the order they were
    // inserted in, so key 4 sits at index 3.
    EXPECT_TRUE(t.FindKey(4, index));
    EXPECT_EQ(index, 3u);
    EXPECT_FALSE(t.FindKey(3, index));
    // A missing key reports the index where it would be inserted, before key 4.
    EXPECT_EQ(index, 3u);
    t.Insert({.Key = INT32_MAX});
    EXPECT_EQ(t.NextFreeKey(), 3);
}

TEST(FontTable, ReadItemsInsertedAtOnceKeepTheFirstOfEachKey) {
    // As a file stores them: keys in any order, a key repeated.
    const int32_t keys[] = {5, 3, 5, 1, 3};
    std::vector<TFontCacheData> items;
    for (size_t i = 0; i < std::size(keys); ++i) items.push_back({2, keys[i], int32_t(i), Font(int32_t(i))});
    TFontTable t;
    t.Insert({2, 1, 7, Font(70)});  // present before: stays
    // Reading keys 5, 3, 5, 1, 3 with counts 0 to 4 keeps key 5 at count 0 and key 3 at count 1.
    // Key 1 keeps its count of 7.
    t.InsertAll(items);
    ASSERT_EQ(t.Count(), 3u);
    EXPECT_EQ(t.Item(0).RefCount, 7);
    EXPECT_EQ(t.Item(1).Key, 3);
    EXPECT_EQ(t.Item(1).RefCount, 1);
    EXPECT_EQ(t.Item(2).Key, 5);
    EXPECT_EQ(t.Item(2).RefCount, 0);
    EXPECT_EQ(t.NextFreeKey(), 2);
    // Identical fonts under several keys: the smallest key is counted.
    t.InsertAll({{2, 9, 1, Font(0)}});
    EXPECT_EQ(t.AddFont(Font(0)), 5);
    EXPECT_EQ(t.AddFont(Font(70)), 1);
    EXPECT_EQ(t.AddFont(Font(71)), 2);
    // Keys 1, 2, 3 and 5 are taken, so the new font gets 4, and the next free key is then 6.
    EXPECT_EQ(t.AddFont(Font(72)), 4);
    EXPECT_EQ(t.NextFreeKey(), 6);
}

TEST(FontCache, IsProcessWideAndCounted) {
    // FontCache() is shared across the whole process, so the test clears it first to start from an
    // empty table.
    FontCache().Clear();
    const int32_t key = FontCache().AddFont(Font(-20));
    EXPECT_EQ(FontCache().AddFont(Font(-20)), key);
    EXPECT_EQ(FontCache().RefCount(key), 2);
    FontCache().ReleaseFont(key);
    FontCache().ReleaseFont(key);
    EXPECT_EQ(FontCache().Count(), 0u);
}

}  // namespace
}  // namespace tk3d
