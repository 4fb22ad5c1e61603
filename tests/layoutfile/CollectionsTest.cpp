// The streamable collections and the object list with its font table and
// catenary list.
#include <gtest/gtest.h>

#include "ReadBack.h"
#include "WriteDrawables.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/TKObjectList.h"
#include "obj3d/FontCache.h"
#include "obj3d/T3DList.h"
#include "objects/RailObject.h"

namespace tk3d {
namespace {

using tk3dtest::ReadFramed;

// A collection with no items, written once in the 32-bit form and once in the 16-bit form.
TEST(Collections, EmptyCollectionSizes) {
    for (bool is32 : {true, false}) {
        tk3dw::TLayoutWriter w;
        // The returned position is handed back to EndFrame to close the frame.
        const size_t frame = w.BeginFrame(tk3dw::ids::RailCollection, is32);
        // The header holds a count of 0 and a version of 7.
        tk3dw::WriteCollectionHeader(w, 0, {.is32 = is32}, 7);
        w.EndFrame(frame);
        int64_t end = 0;
        // end receives the position at which reading stopped.
        auto c = ReadFramed<TRailCollection>(w, {.is32 = is32}, &end);
        // Reading must stop right after the header: 2 + 4 + 12 = 18 bytes in the 32-bit form and 2
        // + 6 = 8 in the 16-bit form.
        EXPECT_EQ(end, is32 ? 2 + 4 + 12 : 2 + 6);
        EXPECT_EQ(c->Version, is32 ? 7 : 0);  // 16-bit collections store none
        EXPECT_EQ(c->Count(), 0);
    }
}

TEST(Collections, ItemsKeepTheirSlots) {
    tk3dw::TLayoutWriter w;
    const size_t frame = w.BeginFrame(tk3dw::ids::RailCollection);
    tk3dw::WriteCollectionHeader(w, 3);
    tk3dw::WriteLine(w, {.x2 = 1});
    // An empty slot is read back as nullptr at index 1, not dropped, so the label stays at index
    // 2.
    w.NullFrame();
    tk3dw::WriteLabel(w, {.text = "x"});
    w.EndFrame(frame);
    auto c = ReadFramed<TRailCollection>(w);
    ASSERT_EQ(c->Count(), 3);
    EXPECT_NE(dynamic_cast<TGeradeLinie*>(c->Item(0)), nullptr);
    EXPECT_EQ(c->Item(1), nullptr);
    EXPECT_NE(dynamic_cast<TBeschriftung*>(c->Item(2)), nullptr);
    // Index 5 is past the three items, so the count stays at 3.
    c->FreeItemIdx(5);  // ignored
    // Freeing index 0 removes its slot, so the count drops from 3 to 2.
    c->FreeItemIdx(0);
    EXPECT_EQ(c->Count(), 2);
}

TEST(Collections, NoFreeCollectionHoldsIntegers) {
    tk3dw::TLayoutWriter w;
    const size_t frame = w.BeginFrame(tk3dw::ids::NoFreeCollection);
    tk3dw::WriteCollectionHeader(w, 3);
    // 70000 does not fit in 16 bits, so the test shows the values are read as full Integers.
    for (int32_t v : {5, -6, 70000}) w.Integer(v);
    w.EndFrame(frame);
    auto c = ReadFramed<TNoFreeCollection>(w);
    EXPECT_EQ(c->Values, (std::vector<int32_t>{5, -6, 70000}));
}

TEST(Collections, CountsTheFileCannotHoldFail) {
    // The capacity is no measure: a huge one with a small count reads fine.
    struct {
        int32_t capacity, count;
        bool ok;
    } cases[] = {{1 << 30, 1, true}, {1, -1, false}, {1, 3, false}, {1, 1 << 30, false}};
    for (const auto& c : cases) {
        tk3dw::TLayoutWriter w;
        const size_t frame = w.BeginFrame(tk3dw::ids::NoFreeCollection);
        // The header is written by hand as three Integers: 12, then the capacity, then the count.
        w.Integer(12);
        w.Integer(c.capacity);
        w.Integer(c.count);
        w.Integer(9);
        // With two values present, a count of 1 fits and a count of 3 runs past the frame.
        w.Integer(9);  // room for two Integers only
        w.EndFrame(frame);
        if (c.ok)
            EXPECT_NO_THROW(ReadFramed<TNoFreeCollection>(w));
        else
            EXPECT_THROW(ReadFramed<TNoFreeCollection>(w), EReadError) << c.count;
    }
}

TEST(Collections, TypedCollectionsRequireTheirClass) {
    // A fill-point collection holding a label.
    tk3dw::TLayoutWriter w;
    const size_t frame = w.BeginFrame(tk3dw::ids::FuellColl);
    tk3dw::WriteCollectionHeader(w, 1);
    // The label has the wrong class for a fill-point collection, so the read fails with
    // EInvalidCast rather than EReadError.
    tk3dw::WriteLabel(w, {});
    w.EndFrame(frame);
    EXPECT_THROW(ReadFramed<TFuellColl>(w), EInvalidCast);
}

class ObjectListTest : public testing::Test {
protected:
    // Global state is reset before and after each test, so nothing read in one test reaches the
    // next.
    void SetUp() override { ResetGlobalState(); }
    void TearDown() override { ResetGlobalState(); }

    // The document's object-list section is wrapped in its own TKObjectList frame and read back
    // from it; end is optional.
    static std::unique_ptr<TTKObjectList> Read(const tk3dw::WDocument& d, int64_t* end = nullptr) {
        tk3dw::TLayoutWriter w;
        const size_t frame = w.BeginFrame(tk3dw::ids::TKObjectList);
        tk3dw::WriteObjectListSection(w, d);
        w.EndFrame(frame);
        return ReadFramed<TTKObjectList>(w, {}, end);
    }
    static tk3dw::WObjectWriter Object(int32_t number) {
        tk3dw::WRailObject o;
        o.number = number;
        // The one label uses font key 1, so the tests can check which font-table entry it resolves
        // to.
        o.labels = {{.text = "l", .kind = 3, .withFont = true, .fontKey = 1}};
        return tk3dw::RailObjectWriter(o);
    }
};

TEST_F(ObjectListTest, VersionsGateFontTableAndCatenary) {
    for (int32_t version : {4, 5, 6}) {
        tk3dw::WDocument d;
        d.version = version;
        d.objects = {Object(2)};
        d.fonts = {{.key = 1, .font = {.height = -20, .face = "Arial"}}};
        tk3dw::WWire wire;
        wire.number = 3;
        d.catenary = {tk3dw::WireWriter(wire)};
        auto list = Read(d);
        EXPECT_EQ(list->Version, version);
        // The catenary list is read only from version 6 on, so versions 4 and 5 end with it empty.
        EXPECT_EQ(list->Catenary.Count(), version > 5 ? 1 : 0);
        const TFontData& font = *list->Items(0)->Labels.Item(0).FontData;
        // From version 5 the font table gives the label height -20; a version-4 list has no table,
        // and the label's font keeps height 0.
        EXPECT_EQ(font.LogFont().lfHeight, version > 4 ? -20 : 0) << version;
        if (version > 5) {
            // Items read into the catenary list get the object list as their owner, as main items
            // do.
            EXPECT_EQ(list->Catenary.Items(0)->Owner, list.get());
            EXPECT_EQ(list->Catenary.Items(0)->Number, 3);
        }
        EXPECT_EQ(list->Items(0)->Owner, list.get());
    }
}

TEST_F(ObjectListTest, FontTableEntries) {
    tk3dw::WDocument d;
    d.objects = {Object(2)};
    // Unsorted keys, an ANSI entry, a repeated key (the first entry counts).
    d.fonts = {{.key = 9, .font = {.height = 9}},
               {.version = 1, .key = 1, .font = {.height = -11, .face = "Times New Roman"}},
               {.key = 1, .font = {.height = 5}}};
    auto list = Read(d);
    const TLogFontW font = list->Items(0)->Labels.Item(0).FontData->LogFont();
    // -11 comes from the second entry, not 5 from the third, because the first entry for key 1
    // wins; the unsorted key 9 in front does not disturb the lookup.
    EXPECT_EQ(font.lfHeight, -11);
    EXPECT_EQ(FaceName(font), "Times New Roman");
}

TEST_F(ObjectListTest, HostileCountsFail) {
    tk3dw::WDocument d;
    d.fonts = {{.key = 1}};
    tk3dw::TLayoutWriter w;
    const size_t frame = w.BeginFrame(tk3dw::ids::TKObjectList);
    tk3dw::WriteObjectListSection(w, d);
    w.EndFrame(frame);
    // The font count follows the 12-byte collection header.
    for (int32_t count : {-1, 2, 1 << 28}) {
        // Each case patches its own copy of the written bytes.
        tk3dw::TLayoutWriter bad = w;
        // 6 + 12 is the offset of the font count; -1 is negative, 2 is more entries than were
        // written, and 2^28 is more than the frame can hold.
        bad.PatchInteger(6 + 12, count);
        EXPECT_THROW(ReadFramed<TTKObjectList>(bad), EReadError) << count;
    }
}

TEST_F(ObjectListTest, CatenaryWithUnknownClassFails) {
    tk3dw::WDocument d;
    d.catenary = {[](tk3dw::TLayoutWriter& w, const tk3dw::WFormat&) {
        // Class id 10099 is unknown to the reader, and the exception message carries that id in
        // brackets.
        const size_t f = w.BeginFrame(10099);
        w.EndFrame(f);
    }};
    try {
        Read(d);
        // Reaching this line means the unknown class was read without an error.
        FAIL();
    } catch (const TStreamEx& e) {
        EXPECT_STREQ(e.what(), "Unbekannter Objekttyp! [10099]");
    }
}

TEST_F(ObjectListTest, MainListHoldsLayoutObjectsOnly) {
    tk3dw::WDocument d;
    // A plain line is not a layout object, so putting one in the main list must fail with
    // EInvalidCast.
    d.objects = {[](tk3dw::TLayoutWriter& w, const tk3dw::WFormat& f) { tk3dw::WriteLine(w, {}, f); }};
    EXPECT_THROW(Read(d), EInvalidCast);
}

TEST_F(ObjectListTest, ShapesHoldPrimitivesOnly) {
    tk3dw::WDocument d;
    tk3dw::WRailObject o;
    // A label placed among an object's shapes must fail with EInvalidCast.
    o.shapes = {[](tk3dw::TLayoutWriter& w) { tk3dw::WriteLabel(w, {}); }};
    d.objects = {tk3dw::RailObjectWriter(o)};
    EXPECT_THROW(Read(d), EInvalidCast);
}

TEST_F(ObjectListTest, Numbers) {
    TTKObjectList list;
    // An empty list reports 1 as its largest number, so the first free number is 2.
    EXPECT_EQ(list.MaxNumber(), 1);
    EXPECT_EQ(list.NextFreeNumber(), 2);
    auto add = [&](int32_t number) {
        auto o = std::make_unique<TRailObject>();
        o->Number = number;
        // The base collection's ADD keeps each number as given, as the checks on 5 and 6 below
        // show; Changed follows every add.
        list.TTypedCollection::ADD(std::move(o));
        list.Changed();
    };
    add(5);
    add(3);
    EXPECT_EQ(list.MaxNumber(), 5);
    EXPECT_EQ(list.NextFreeNumber(), 6);
    // Once INT32_MAX is taken, max + 1 would overflow, so the search runs up from 2: 2, 3 and 5
    // are taken, which leaves 4.
    add(INT32_MAX);
    add(2);
    // The largest Integer is taken: the smallest free number from 2 up.
    EXPECT_EQ(list.NextFreeNumber(), 4);
    // Items(1) is the object added with number 3.
    EXPECT_EQ(list.FindByNumber(3), list.Items(1));
    EXPECT_EQ(list.FindByNumber(4), nullptr);
    // Renumbering takes the free number first, then frees the old one.
    list.AssignNextFreeNumber(*list.Items(1));
    EXPECT_EQ(list.Items(1)->Number, 4);
    EXPECT_EQ(list.NextFreeNumber(), 3);
    EXPECT_EQ(list.FindByNumber(3), nullptr);
}

}  // namespace
}  // namespace tk3d
