/*
 * Loads the layout's object list and keeps caches derived from it. Load reads the collection, then
 * the font table and the catenary list according to the version, gives every object its owner, and
 * lets each object finish in passes that end with a parallel one. The number index and the first
 * track piece are built on the first query. Appended and AssignNextFreeNumber keep them current,
 * and Changed drops them. Before freeing, the destructor has each object forget its references, so
 * freeing stays linear.
 */
#include "layoutfile/TKObjectList.h"

#include <climits>

#include "catenary/Catenary.h"
#include "layoutfile/LogFonts.h"
#include "obj3d/FontCache.h"
#include "platform/Parallel.h"
#include "tracks/ConnectionPoints.h"

namespace tk3d {

namespace {

// Below this many objects a thread costs more than it saves.
constexpr size_t kMinParallelObjects = 2048;

// Version, key and use count, then at least the 60-byte ANSI font.
constexpr int64_t kMinFontEntrySize = 12 + 60;

// ReadCount checks the count against 72 bytes per entry. Each entry then gives its version, key
// and use count; a version below 2 is followed by the ANSI font and any other version by the wide
// one. The whole table is handed over in a single InsertAll.
void ReadFontTable(TCLStream& stream, TFontTable& table) {
    const int32_t count = stream.ReadCount(kMinFontEntrySize);
    std::vector<TFontCacheData> entries(static_cast<size_t>(count));
    for (TFontCacheData& entry : entries) {
        entry.Version = stream.ReadInteger();
        entry.Key = stream.ReadInteger();
        entry.RefCount = stream.ReadInteger();
        entry.LogFont = entry.Version < 2 ? ReadLogFontA(stream) : ReadLogFontW(stream);
    }
    table.InsertAll(std::move(entries));
}

}  // namespace

void TCatenaryList::Load(TCLStream& stream) {
    Version = stream.ReadInteger();
    // Each wire frame takes at least 2 bytes, so ReadCount refuses a count the remaining bytes
    // cannot hold before reserve allocates anything.
    const int32_t count = stream.ReadCount(2);
    fItems.clear();
    fItems.reserve(size_t(count));
    // Only wires belong here: masts resolve their links into this list.
    for (int32_t i = 0; i < count; ++i) fItems.push_back(stream.GetAs<TOHW>());
}

int TCatenaryList::ADD(std::unique_ptr<TBasicRailObject> item) {
    fItems.push_back(std::move(item));
    return Count() - 1;
}

TTKObjectList::TTKObjectList() = default;
TTKObjectList::~TTKObjectList() {
    // Freed one by one, each object would take itself out of every object
    // it is linked or docked to: a hub with n neighbours would cost n squared.
    ForEachObject([](TBasicRailObject& obj) { obj.ForgetReferences(); });
}

void TTKObjectList::Load(TCLStream& stream) {
    TFontTable fonts;
    TRailCollection::Load(stream);
    // The font table is present from version 5 and the catenary list from version 6, so a version
    // 4 file has neither.
    if (Version > 4) ReadFontTable(stream, fonts);
    if (Version > 5) Catenary.Load(stream);
    // The caches are dropped here because they may still describe the list as it was before
    // loading.
    Changed();
    // Each object gets its owner in the pass that first needs it (no
    // object's AfterLoad looks at another's owner): one pass less over
    // the objects of a large layout.
    ForEachCatenary([this](TBasicRailObject& obj) { obj.Owner = this; });
    ForEach([&](TBasicRailObject& obj) {
        obj.Owner = this;
        obj.AfterLoad(fonts);
    });
    // Connection points are linked only after every object's AfterLoad. FinishLoad runs last and
    // in parallel, so it must change no object but its own.
    LinkConnectionPoints(*this);
    ForEachInParallel([](TBasicRailObject& obj) { obj.FinishLoad(); });
}

std::unique_ptr<TStreamable> TTKObjectList::GetItem(TCLStream& stream) {
    std::unique_ptr<TStreamable> item = TTypedCollection::GetItem(stream);
    // A null item, read for class ID -1, is passed on untouched.
    if (item) static_cast<TBasicRailObject&>(*item).FinishReading();
    return item;
}

void TTKObjectList::ForEachInParallel(const std::function<void(TBasicRailObject&)>& f) const {
    ParallelRanges(fItems.size(), kMinParallelObjects, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
            if (fItems[i]) f(static_cast<TBasicRailObject&>(*fItems[i]));
    });
}

void TTKObjectList::ForEachObjectInParallel(const std::function<void(TBasicRailObject&)>& f) const {
    ForEachInParallel(f);
    ForEachCatenary(f);
}

void TTKObjectList::FreeItemIdx(int index) {
    TRailCollection::FreeItemIdx(index);
    Changed();
}

void TTKObjectList::ForEachObject(const std::function<void(TBasicRailObject&)>& f) const {
    ForEach(f);
    ForEachCatenary(f);
}

TBasicRailObject* TTKObjectList::FindByNumber(int32_t number) const {
    TBasicRailObject* found = nullptr;
    ForEachObject([&](TBasicRailObject& obj) {
        // The first match wins, main list before catenary list; the later objects are still
        // visited.
        if (!found && obj.Number == number) found = &obj;
    });
    return found;
}

void TTKObjectList::TNumberIndex::Count(int32_t number) {
    // A number counted for the first time is no longer free.
    if (counts[number]++ == 0) freed.erase(number);
}

void TTKObjectList::TNumberIndex::Uncount(int32_t number) {
    auto it = counts.find(number);
    if (it == counts.end()) return;
    if (--it->second > 0) return;
    counts.erase(it);
    // Only numbers from 2 up that lie below candidate go to freed. Numbers at or above candidate
    // are found again by the scan in NextFreeNumber.
    if (number >= 2 && number < candidate) freed.insert(number);
}

TTKObjectList::TNumberIndex& TTKObjectList::Numbers() const {
    if (!fNumbers.valid) {
        fNumbers = TNumberIndex{};
        ForEachObject([&](TBasicRailObject& obj) { ++fNumbers.counts[obj.Number]; });
        fNumbers.valid = true;
    }
    return fNumbers;
}

int32_t TTKObjectList::MaxNumber() const {
    const TNumberIndex& n = Numbers();
    // The map is ordered, so its last key is the largest number in use. An empty list, or one
    // holding only numbers below 1, gives 1.
    return n.counts.empty() ? 1 : std::max(1, n.counts.rbegin()->first);
}

int32_t TTKObjectList::NextFreeNumber() const {
    const int32_t max = MaxNumber();
    // Example: with numbers 1, 5 and 9 in use the result is 10. Only when INT32_MAX is taken does
    // the search fall back to the freed numbers and then to the candidate scan.
    if (max < INT32_MAX) return max + 1;
    TNumberIndex& n = Numbers();
    if (!n.freed.empty()) return *n.freed.begin();
    while (n.counts.count(n.candidate)) ++n.candidate;
    return n.candidate;
}

void TTKObjectList::AssignNextFreeNumber(TBasicRailObject& object) {
    const int32_t number = NextFreeNumber();
    TNumberIndex& n = Numbers();
    // The new number is chosen before the object's old one is uncounted, so the object never gets
    // back the number it already had.
    n.Uncount(object.Number);
    object.Number = number;
    n.Count(number);
}

int TTKObjectList::ModuleCount() const {
    int count = 0;
    ForEach([&](const TBasicRailObject& obj) {
        if (obj.ObjectKind() == okModule) ++count;
    });
    return count;
}

void TTKObjectList::UpdateLayerFlags() {
    ForEachObject([](TBasicRailObject& obj) { obj.UpdateFlagsFromLayer(); });
}

const TBasicRailObject* TTKObjectList::FirstTrackPiece() const {
    if (!fFirstTrackValid) {
        fFirstTrack = nullptr;
        for (int i = 0; i < Count() && !fFirstTrack; ++i)
            if (const TBasicRailObject* obj = Items(i); obj && obj->IsTrack()) fFirstTrack = obj;
        fFirstTrackValid = true;
    }
    return fFirstTrack;
}

void TTKObjectList::Appended(TBasicRailObject& object) {
    // A cache that has not been built stays unbuilt. A built first-track cache changes only when
    // it has found no track piece so far.
    if (fNumbers.valid) fNumbers.Count(object.Number);
    if (fFirstTrackValid && !fFirstTrack && object.IsTrack()) fFirstTrack = &object;
}

bool TTKObjectList::IsNumberUsed(int32_t number) const { return Numbers().counts.count(number) > 0; }

void TTKObjectList::Changed() {
    fNumbers.valid = false;
    fFirstTrackValid = false;
}

}  // namespace tk3d
