/*
 * Keeps logical fonts with reference counts in a vector sorted by key, plus a set ordered by each
 * font's raw bytes and key, so AddFont finds an identical font without a scan. AddFont and Insert
 * add to both containers, and ReleaseFont removes from both when a count drops to zero. InsertAll
 * rebuilds the set from the vector, keeping the two in step. TFontCache wraps each table call in
 * one mutex.
 */
#include "obj3d/FontCache.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace tk3d {

namespace {
// Fonts match only when every byte of the struct is equal, including any bytes past the face
// name's terminator.
bool SameBytes(const TLogFontW& a, const TLogFontW& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

bool TFontTable::FindKey(int32_t key, size_t& index) const {
    auto it = std::lower_bound(fItems.begin(), fItems.end(), key,
                               [](const TFontCacheData& d, int32_t k) { return d.Key < k; });
    index = size_t(it - fItems.begin());
    return it != fItems.end() && it->Key == key;
}

bool TFontTable::TFontOrder::operator()(const std::pair<TLogFontW, int32_t>& a,
                                        const std::pair<TLogFontW, int32_t>& b) const {
    // Ordering by bytes first, then key, groups all entries of one font with the smallest key
    // first.
    const int c = std::memcmp(&a.first, &b.first, sizeof a.first);
    return c != 0 ? c < 0 : a.second < b.second;
}

int32_t TFontTable::AddFont(const TLogFontW& font) {
    // The identical font with the smallest key, as a scan in key order finds.
    const auto same = fByFont.lower_bound({font, INT32_MIN});
    if (same != fByFont.end() && SameBytes(same->first, font)) {
        size_t i;
        // If the set names a key the vector lacks, the call falls through and adds a new item.
        if (FindKey(same->second, i)) {
            ++fItems[i].RefCount;
            return fItems[i].Key;
        }
    }
    TFontCacheData d;
    d.Key = NextFreeKey();
    // NextFreeKey gives -1 when no key is left; the font is then not added and -1 is returned.
    if (d.Key < 1) return -1;
    d.RefCount = 1;
    d.LogFont = font;
    Insert(d);
    return d.Key;
}

int32_t TFontTable::NextFreeKey() const {
    // Keys are sorted and distinct: from the first key >= 1 on, item j holds
    // 1 + j - first until the first gap, and Key - j never decreases, so the
    // gap is found by binary search.
    size_t first;
    // first lands on key 1, or on the first key above it; keys <= 0 before it are skipped.
    FindKey(1, first);
    const TFontCacheData* base = fItems.data() + first;
    // Example: keys 1, 2, 3, 5 hold 1 + j for j = 0 to 2, but item 3 holds 5, not 4, so the result
    // is 4. With keys 2, 3, or with no items, the result is 1.
    const auto gap = std::partition_point(fItems.begin() + ptrdiff_t(first), fItems.end(),
                                          [&](const TFontCacheData& d) { return int64_t(d.Key) == 1 + (&d - base); });
    const int64_t candidate = 1 + int64_t(gap - (fItems.begin() + ptrdiff_t(first)));
    // The candidate is computed in 64 bits, so a table holding every key up to INT32_MAX gives -1
    // instead of overflowing.
    return candidate <= INT32_MAX ? int32_t(candidate) : -1;
}

void TFontTable::ReleaseFont(int32_t key) {
    size_t i;
    if (key <= 0 || !FindKey(key, i)) return;
    // The set entry is found by the stored font and key, so other keys of the same font stay.
    if (--fItems[i].RefCount <= 0) {
        fByFont.erase({fItems[i].LogFont, key});
        fItems.erase(fItems.begin() + ptrdiff_t(i));
    }
}

TLogFontW TFontTable::GetLogFont(int32_t key) const {
    size_t i;
    return FindKey(key, i) ? fItems[i].LogFont : TLogFontW{};
}

void TFontTable::Insert(const TFontCacheData& item) {
    size_t i;
    // A duplicate key keeps the present item and drops the new one; otherwise i is the insertion
    // position that keeps the order.
    if (FindKey(item.Key, i)) return;
    fItems.insert(fItems.begin() + ptrdiff_t(i), item);
    fByFont.insert({item.LogFont, item.Key});
}

void TFontTable::InsertAll(std::vector<TFontCacheData> items) {
    // Present items first, then the new ones in their order: a stable sort
    // keeps the first of each key in front.
    items.insert(items.begin(), fItems.begin(), fItems.end());
    std::stable_sort(items.begin(), items.end(),
                     [](const TFontCacheData& a, const TFontCacheData& b) { return a.Key < b.Key; });
    items.erase(std::unique(items.begin(), items.end(),
                            [](const TFontCacheData& a, const TFontCacheData& b) { return a.Key == b.Key; }),
                items.end());
    // The set is rebuilt from scratch because dropped duplicates may carry other fonts than the
    // items kept.
    fItems = std::move(items);
    fByFont.clear();
    for (const TFontCacheData& d : fItems) fByFont.insert({d.LogFont, d.Key});
}

int32_t TFontCache::AddFont(const TLogFontW& font) {
    std::lock_guard lock(fLock);
    return fTable.AddFont(font);
}

void TFontCache::ReleaseFont(int32_t key) {
    std::lock_guard lock(fLock);
    fTable.ReleaseFont(key);
}

TLogFontW TFontCache::GetLogFont(int32_t key) const {
    std::lock_guard lock(fLock);
    return fTable.GetLogFont(key);
}

size_t TFontCache::Count() const {
    std::lock_guard lock(fLock);
    return fTable.Count();
}

int32_t TFontCache::RefCount(int32_t key) const {
    std::lock_guard lock(fLock);
    size_t i;
    // An unknown key reports 0, the same as a released item.
    return fTable.FindKey(key, i) ? fTable.Item(i).RefCount : 0;
}

void TFontCache::Clear() {
    std::lock_guard lock(fLock);
    fTable.Clear();
}

TFontCache& FontCache() {
    static TFontCache cache;
    return cache;
}

}  // namespace tk3d
