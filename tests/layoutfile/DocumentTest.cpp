// The document: currency, printer selection, marker, old versions, numbering
// by ADD, bounds and height range.
#include <gtest/gtest.h>

#include "ReadBack.h"
#include "WriteDrawables.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "objects/RailObject.h"

namespace tk3d {
namespace {

using tk3dtest::ReadFramed;
using tk3dw::WDocument;
using tk3dw::WRailObject;

class DocumentTest : public testing::Test {
protected:
    // The number format sets "EUR" as the system currency, and files that store no currency are
    // expected to read it back.
    void SetUp() override {
        ResetGlobalState();
        SetNumberFormat({".", ",", "EUR"});
    }
    void TearDown() override { ResetGlobalState(); }

    // The whole document is written in format f and read back in the same format.
    static std::unique_ptr<TRailList> Read(const WDocument& d, const tk3dw::WFormat& f = {},
                                           int64_t* end = nullptr) {
        tk3dw::TLayoutWriter w;
        tk3dw::WriteDocument(w, d, f);
        return ReadFramed<TRailList>(w, f, end);
    }
    // A placeable object with one straight line, relative to its position.
    static tk3dw::WObjectWriter Box(double x, double y, double x2, double y2, int32_t number = 2,
                                    double height = 0) {
        WRailObject o;
        o.x = x;
        o.y = y;
        o.lines = {{.x2 = x2, .y2 = y2}};
        o.number = number;
        // The height sets where the object falls in GetHeightRange.
        o.height = height;
        return tk3dw::RailObjectWriter(o);
    }
};

TEST_F(DocumentTest, CurrencyForms) {
    WDocument d;
    d.currency = "Fr.";
    d.version = 9;
    // Version 9 stores the currency as a 16-byte short string.
    EXPECT_EQ(Read(d)->Currency, "Fr.");  // 16-byte short string
    d.version = 10;
    // From version 10 on, the currency is written as a ReadString string.
    EXPECT_EQ(Read(d)->Currency, "Fr.");  // ReadString
    EXPECT_EQ(Read(d, {.ansi = true})->Currency, "Fr.");
    // A 16-bit file stores no currency, so the "EUR" set in SetUp is used.
    EXPECT_EQ(Read(d, {.is32 = false})->Currency, "EUR");  // the system's
    // A short string's length byte beyond 15 reads no further than its field.
    tk3dw::TLayoutWriter w;
    d.version = 9;
    d.currency = "";
    tk3dw::WriteDocument(w, d);
    // The last 16 bytes written are the short-string field, so this sets its length byte to 200,
    // well past the 15 it can hold.
    w.bytes[w.Pos() - 16] = 200;
    // Only the field's 15 bytes are read, and they are all zero because the currency is empty.
    EXPECT_EQ(ReadFramed<TRailList>(w)->Currency, std::string(15, '\0'));
}

TEST_F(DocumentTest, PrinterSelectionAndMarker) {
    for (bool ansi : {false, true}) {
        WDocument d;
        d.printer = tk3dw::WPrinter{.name = "Laser 5",
                                    .device = std::string(85, 'd'),
                                    .driver = "drv",
                                    .port = "LPT1:",
                                    .deviceMode = {1, 2, 3}};
        // A negative marker must come back unchanged.
        d.marker = -1;
        auto doc = Read(d, {.ansi = ansi});
        ASSERT_TRUE(doc->Printer);
        EXPECT_EQ(doc->Printer->PrinterName, "Laser 5");
        // 85 bytes of device name read back as 79.
        EXPECT_EQ(doc->Printer->Device, std::string(79, 'd'));
        EXPECT_EQ(doc->Printer->Driver, "drv");
        EXPECT_EQ(doc->Printer->Port, "LPT1:");
        EXPECT_EQ(doc->Printer->DeviceMode, (std::vector<uint8_t>{1, 2, 3}));
        EXPECT_EQ(doc->Marker, -1);
    }
    // Without data after the currency there is neither.
    auto bare = Read(WDocument{});
    // A document that ends after the currency has no printer and keeps marker 0.
    EXPECT_FALSE(bare->Printer);
    EXPECT_EQ(bare->Marker, 0);
}

TEST_F(DocumentTest, BytesAfterTheDocumentAreNoPrinter) {
    tk3dw::TLayoutWriter w;
    tk3dw::WriteDocument(w, WDocument{});
    // -5 and 40 zero bytes follow the document in the stream.
    w.Integer(-5);  // would be a broken printer-name length
    w.Zeros(40);
    auto doc = ReadFramed<TRailList>(w);
    // The trailing bytes are not read as a printer, so the broken length never fails the read.
    EXPECT_FALSE(doc->Printer);
}

TEST_F(DocumentTest, HostilePrinterLengthsFail) {
    WDocument d;
    d.printer = tk3dw::WPrinter{.name = "P"};
    tk3dw::TLayoutWriter w;
    tk3dw::WriteDocument(w, d);
    // Device-mode size, then the frame's last position.
    w.PatchInteger(w.Pos() - 4, 1 << 30);
    // A device-mode size of 2^30 is far more than the bytes left, so the read must fail with
    // EReadError.
    EXPECT_THROW(ReadFramed<TRailList>(w), EReadError);
}

TEST_F(DocumentTest, SixteenBitDocument) {
    WDocument d;
    d.objects = {Box(1000, -300, 1000, 200)};
    auto doc = Read(d, {.is32 = false});
    // A 16-bit document reads as version 0 with no catenary.
    EXPECT_EQ(doc->Version, 0);
    EXPECT_EQ(doc->Count(), 1);
    EXPECT_EQ(doc->Catenary.Count(), 0);
    // Version 0: the baseboard from the bounds plus 100 mm.
    const TRect b = doc->GetBounds(true);
    // The line ends at X 1000 + 1000, and with true the bounds add 3, giving a Right of 2003 and a
    // board 2103 wide.
    EXPECT_EQ(GlobalSettings.BoardWidth(), b.Right + 100);
    EXPECT_EQ(GlobalSettings.BoardDepth(), -b.Bottom + 100);
    EXPECT_EQ(b.Right, 2003);
}

TEST_F(DocumentTest, OldLandscapesAreSkippedWithTheFieldsAfterThem) {
    // Versions 2, 7 and 8 carry old landscape data, which is skipped together with the fields
    // after it; the object is still read and the marker stays 0.
    for (int version : {2, 7, 8}) {
        WDocument d;
        d.version = version;
        d.objects = {Box(1000, -300, 1000, 200)};
        auto doc = Read(d);
        EXPECT_EQ(doc->Count(), 1) << version;
        EXPECT_EQ(doc->Marker, 0) << version;
    }
}

TEST_F(DocumentTest, BoundsFromOrigin) {
    WDocument d;
    // The lines run from (1000, 100) to (1500, 150) and from (1500, 200) to (2000, 300).
    d.objects = {Box(1000, 100, 500, 50), Box(1500, 200, 500, 100)};
    auto doc = Read(d);
    // Labels widen by the track width: 30 without track pieces (Top + 60,
    // Left and Right by 3).
    EXPECT_EQ(doc->GetBounds(true), (TRect{0, 0, 2003, 0}));
    // Without the origin the extent is just those lines: X 1000 to 2000 and Y 100 to 300, with Top
    // holding the larger Y.
    EXPECT_EQ(doc->GetBounds(false), (TRect{1000, 300, 2000, 100}));
    // The layout's own extent with its labels, not reaching to the origin.
    EXPECT_EQ(doc->GetLabelledBounds(), (TRect{997, 360, 2003, 100}));
}

TEST_F(DocumentTest, BoundsFollowTheLabelSettings) {
    WDocument d;
    WRailObject o;
    o.labels = {{.text = "A long article number", .kind = 1, .align = 2 + 8}};
    o.lines = {{.x2 = 100, .y2 = 50}};
    d.objects = {tk3dw::RailObjectWriter(o)};
    auto doc = Read(d);
    GlobalSettings.SetShowArtNr(false);
    const int32_t without = doc->GetBounds(true).Right;
    // With article numbers hidden, the label adds nothing beyond the usual 3, so Right is 100 + 3.
    EXPECT_EQ(without, 103);
    GlobalSettings.SetShowArtNr(true);
    EXPECT_GT(doc->GetBounds(true).Right, without);
}

TEST_F(DocumentTest, CatenaryCountsForBoundsNotHeights) {
    WDocument d;
    d.objects = {Box(0, 0, 10, 10, 2, 50)};
    tk3dw::WWire wire;
    wire.x = -400;
    wire.y = -300;
    wire.number = 3;
    d.catenary = {tk3dw::WireWriter(wire)};
    auto doc = Read(d);
    // The wire at (-400, -300) widens Left and Bottom, while the box gives Right and Top.
    EXPECT_EQ(doc->GetBounds(false), (TRect{-400, 10, 10, -300}));
    int32_t top = 0, bottom = 0;
    doc->GetHeightRange(top, bottom);
    EXPECT_EQ(top, 50);
    // Only the object at height 50 counts toward the range, so top and bottom are both 50.
    EXPECT_EQ(bottom, 50);
    // FindByNumber also searches the catenary list.
    EXPECT_EQ(doc->FindByNumber(3), doc->Catenary.Items(0));
}

TEST_F(DocumentTest, UnsortedObjectRectanglesAreSortedForBounds) {
    struct TFlipped : TRailObject {
        // The rectangle has Left greater than Right and Top less than Bottom.
        TRect GetMyRect(bool) override { return {10, -5, -10, 5}; }
    };
    TRailList doc;
    doc.ADD(std::make_unique<TFlipped>());
    doc.ADD(std::make_unique<TRailObject>());  // a point at the origin
    // Left and Right, and Top and Bottom, are put back in order before they are merged with the
    // point at the origin.
    EXPECT_EQ(doc.GetBounds(false), (TRect{-10, 5, 10, -5}));
    EXPECT_EQ(doc.GetBounds(true), (TRect{0, 0, 10, -5}));
}

TEST_F(DocumentTest, HeightRange) {
    WDocument d;
    int32_t top = 1, bottom = 1;
    Read(d)->GetHeightRange(top, bottom);
    // An empty document sets both to 0, writing over the 1s passed in.
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, 0);
    // The first object starts the range (0 is not in it).
    d.objects = {Box(0, 0, 1, 1, 2, 30.4), Box(0, 0, 1, 1, 3, 80.5), Box(0, 0, 1, 1, 4, 55)};
    // An empty slot goes first; it must be skipped and must not start the range.
    d.objects.insert(d.objects.begin(),
                     [](tk3dw::TLayoutWriter& w, const tk3dw::WFormat&) { w.NullFrame(); });
    Read(d)->GetHeightRange(top, bottom);
    // Heights of 30.4, 80.5 and 55 give 80 and 30, so 80.5 is not rounded up.
    EXPECT_EQ(top, 80);
    EXPECT_EQ(bottom, 30);
}

TEST_F(DocumentTest, AddNumbersNewObjects) {
    TRailList doc;
    EXPECT_EQ(doc.NextFreeNumber(), 2);
    auto make = [](int32_t n) {
        auto o = std::make_unique<TRailObject>();
        o->Number = n;
        return o;
    };
    // ADD returns the new item's index and -1 for nullptr, which is not added.
    EXPECT_EQ(doc.ADD(nullptr), -1);
    EXPECT_EQ(doc.ADD(make(1)), 0);
    // Number 1 is not kept and is replaced by the first free number, 2.
    EXPECT_EQ(doc.Items(0)->Number, 2);
    doc.ADD(make(7));
    doc.ADD(make(7));  // taken
    doc.ADD(make(3));
    std::vector<int32_t> numbers;
    doc.ForEach([&](TBasicRailObject& o) { numbers.push_back(o.Number); });
    // The second 7 was taken and got 8, one above the largest; 3 was free and kept.
    EXPECT_EQ(numbers, (std::vector<int32_t>{2, 7, 8, 3}));
    // ADD makes the document the object's owner.
    EXPECT_EQ(doc.Items(0)->Owner, &doc);
    // Many objects once the largest Integer is taken: each gets the next gap.
    doc.ADD(make(INT32_MAX));
    // With INT32_MAX taken, each new object gets the smallest gap: 4, 5 and 6, then 9, because 7
    // and 8 are held.
    for (int i = 0; i < 20000; ++i) doc.ADD(make(0));
    EXPECT_EQ(doc.Items(5)->Number, 4);
    EXPECT_EQ(doc.Items(6)->Number, 5);
    EXPECT_EQ(doc.Items(7)->Number, 6);
    EXPECT_EQ(doc.Items(8)->Number, 9);
    // The 20000 new numbers fill 4 to 20005 except 7 and 8, which were already taken, so 20006 is
    // the next free one.
    EXPECT_EQ(doc.NextFreeNumber(), 20006);  // 2 .. 20005 are taken
}

TEST_F(DocumentTest, ClearCallsOnChange) {
    WDocument d;
    d.objects = {Box(0, 0, 1, 1)};
    tk3dw::WWire wire;
    wire.number = 3;
    d.catenary = {tk3dw::WireWriter(wire)};
    auto doc = Read(d);
    int calls = 0;
    doc->OnChange = [&] { ++calls; };
    // Clear empties both lists and calls OnChange only once.
    doc->Clear();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(doc->Count(), 0);
    EXPECT_EQ(doc->Catenary.Count(), 0);
    // A cleared document has the empty rectangle as its bounds.
    EXPECT_EQ(doc->GetBounds(false), (TRect{}));
}

TEST_F(DocumentTest, LoadedFromAFileEveryObjectIsVisibleAndMarked) {
    WDocument d;
    WRailObject o;
    o.stateFlags = 0;
    d.objects = {tk3dw::RailObjectWriter(o)};
    tk3dw::WWire wire;
    wire.stateFlags = 0;
    wire.number = 3;
    d.catenary = {tk3dw::WireWriter(wire)};
    for (bool ansi : {false, true}) {
        // Loading goes through LoadLayoutFromMemory with a file name, not through ReadFramed.
        auto doc = LoadLayoutFromMemory(tk3dw::LayoutFile(d, {.ansi = ansi}), "mem.tkl");
        int seen = 0;
        // Both objects were written with stateFlags 0, yet after loading each one has sfVisible
        // and sfMarked set; the count of 2 shows the catenary wire is visited too.
        doc->ForEachObject([&](TBasicRailObject& obj) {
            ++seen;
            EXPECT_TRUE(obj.HasFlag(sfVisible));
            EXPECT_TRUE(obj.HasFlag(sfMarked));
        });
        EXPECT_EQ(seen, 2);
    }
}

// Every prefix of a rich document fails with the reader's own messages:
// never a crash, a hang or a foreign exception.
TEST_F(DocumentTest, EveryTruncationFailsCleanly) {
    WDocument d;
    WRailObject o;
    o.labels = {{.text = "x", .kind = 1, .withFont = true, .fontKey = 1},
                {.version = 3, .text = "y", .kind = 2}};
    o.items = {{.artNr = "A", .notes = {"n"}}};
    o.lines = {{.x2 = 5}, {.kind = tk3dw::WLine::Arc, .x2 = 1, .sweep = 2, .radius = 3}};
    o.fillPoints = {{.x = 1}};
    o.fillAreas = {{.coords = {1, 2}}, {.circle = true}};
    o.links = {1};
    o.dockedTo = 1;
    d.objects = {tk3dw::RailObjectWriter(o)};
    // The second object is written at version 2590 with a description label, so that form is cut
    // as well.
    o.version = 2590;
    o.number = 3;
    o.descriptionLabel = tk3dw::WLabel{.text = "old"};
    d.objects.push_back(tk3dw::RailObjectWriter(o));
    d.fonts = {{.key = 1, .font = {.height = -9, .face = "Arial"}}};
    d.printer = tk3dw::WPrinter{.name = "P", .deviceMode = {1}};
    d.marker = 1;
    for (bool is32 : {true, false}) {
        tk3dw::TLayoutWriter w;
        tk3dw::WriteDocument(w, d, {.is32 = is32});
        // Every length from 0 up to one byte short of the whole document is tried.
        for (size_t cut = 0; cut < w.bytes.size(); ++cut) {
            tk3d::TMemoryStream s(std::vector<uint8_t>(w.bytes.begin(), w.bytes.begin() + ptrdiff_t(cut)));
            // The stream is told which form it holds, to match the bytes it was given.
            s.Is32BitFile = is32;
            try {
                s.GetAs<TRailList>(false);
                // Reaching this line means a cut document was read as if it were whole; every cut
                // must throw an ETk3dError instead.
                ADD_FAILURE() << "read a document cut at " << cut;
            } catch (const ETk3dError&) {
            }
        }
    }
}

}  // namespace
}  // namespace tk3d
