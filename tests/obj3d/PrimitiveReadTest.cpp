// Reading the 3D primitives of library articles: every class in the layout
// of each version, the lists that hold them, and what hostile lists do.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ArticleLayout.h"
#include "ReadBack.h"
#include "layoutfile/ClassRegistry.h"
#include "layoutfile/Errors.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "obj3d/CylinderMeshes.h"
#include "obj3d/Quadrics.h"
#include "obj3d/SphereMeshes.h"
#include "obj3d/T3DComplexPolygon.h"
#include "obj3d/T3DText.h"
#include "objects/RailObject.h"

namespace tk3d {
namespace {

using namespace tk3dw;

// Writes the shape through a layout writer and reads back one framed T3DLinie with the shared test
// helper. f selects the format, for example ANSI strings.
std::unique_ptr<T3DLinie> ReadShape(const WShape& shape, const WFormat& f = {}) {
    TLayoutWriter w;
    shape(w);
    return tk3dtest::ReadFramed<T3DLinie>(w, f);
}

// On a type mismatch, a failure naming the stream class is recorded and null is returned; the
// object read is freed with s. On success, s releases ownership first so the object is not deleted
// twice.
template <class T>
std::unique_ptr<T> ReadAs(const WShape& shape, const WFormat& f = {}) {
    std::unique_ptr<T3DLinie> s = ReadShape(shape, f);
    T* t = dynamic_cast<T*>(s.get());
    EXPECT_NE(t, nullptr) << StreamClassName(*s);
    if (!t) return nullptr;
    s.release();
    return std::unique_ptr<T>(t);
}

// Keeps the last visited object that is a TRailObject; the tests' documents hold exactly one.
TRailObject& OnlyObject(const TRailList& doc) {
    TRailObject* o = nullptr;
    doc.ForEachObject([&](TBasicRailObject& b) { o = dynamic_cast<TRailObject*>(&b); });
    EXPECT_NE(o, nullptr);
    return *o;
}

class PrimitiveRead : public testing::Test {
protected:
    void SetUp() override { ResetGlobalState(); }
    void TearDown() override { ResetGlobalState(); }
};

TEST_F(PrimitiveRead, EveryClassOpensInsideAnArticle) {
    const std::vector<WNamedLayout> seeds = ArticleSeedLayouts();
    auto doc = LoadLayoutFromMemory(seeds[0].bytes, "a.tkl");
    const T3DList& shapes = OnlyObject(*doc).Shapes;
    // The expected list holds three T3DLinie and two T3DRohrSegment, one per variant written in
    // the seed layout.
    const std::vector<std::string> expected = {
        "T3DLinie",       "T3DLinie",        "T3DLinie",         "T3DSquare",           "T3DComplexPolygon",
        "T3DKreis",       "T3DEllipse",      "T3DTeilkreis",     "T3DTeilEllipse",      "T3DKugel",
        "T3DEllipsoid",   "T3DZylinder",     "T3DEllipticZylinder", "T3DTeilKugel",     "T3DTeilEllipsoid",
        "T3DSchale",      "T3DTeilZylinder", "T3DRohrSegment",   "T3DRohrSegment",      "T3DBogenZylinder",
        "T3DText"};
    ASSERT_EQ(shapes.Count(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(StreamClassName(shapes.Item(i)), expected[i]) << i;
}

TEST_F(PrimitiveRead, VertexListOfEachVersion) {
    struct Case {
        int32_t version;
        uint8_t storedFlags, flags;
        int32_t reserved;  // read back when the version stores them
    };
    // Each case lists the version, the flags written, the flags expected and the reserved value
    // expected. Version 4 keeps flags 5. Versions 3 and 1 read stored 5, 2 or 9 as 1. Reserved
    // values come back as 7 only in versions 3 and 4, and as 0 otherwise.
    for (const Case c : {Case{4, 5, 5, 7}, Case{3, 5, 1, 7}, Case{3, 2, 1, 7}, Case{2, 0, 0, 0}, Case{1, 9, 1, 0}}) {
        SCOPED_TRACE(c.version);
        WVertexList l;
        l.version = c.version;
        l.mode = 7;
        l.vertices = {{1, 2, 3, 0x112233, c.storedFlags}, {4, 5, 6, 0x445566, 0}};
        l.cullMode = 2;
        l.fillMode = 1;
        l.reserved1 = 7;
        l.reserved2 = 8;
        auto s = ReadShape(Linie(l));
        ASSERT_EQ(s->Vertices.size(), 2u);
        EXPECT_EQ(s->Version, c.version);
        EXPECT_EQ(s->Mode, 7);
        EXPECT_EQ(s->Vertices[0].Flags, c.flags);
        EXPECT_EQ(s->Vertices[1].Z, 6);
        EXPECT_EQ(s->Vertices[1].Color, 0x445566u);
        EXPECT_EQ(s->CullMode, 2);
        EXPECT_EQ(s->FillMode, 1);
        EXPECT_EQ(s->Reserved[0], c.reserved);
    }
}

TEST_F(PrimitiveRead, EntryCountsTheFrameCannotHoldFail) {
    // With two vertices written, counts of 2, 1000 and INT32_MAX all throw EReadError. INT32_MIN
    // reads as an empty list rather than failing.
    for (int32_t high : {2, 1000, std::numeric_limits<int32_t>::max()}) {
        WVertexList l;
        l.vertices = {{1, 2, 3}, {4, 5, 6}};
        l.high = high;
        EXPECT_THROW(ReadShape(Linie(l)), EReadError) << high;
    }
    WVertexList none;
    none.high = std::numeric_limits<int32_t>::min();
    EXPECT_TRUE(ReadShape(Linie(none))->Vertices.empty());
}

TEST_F(PrimitiveRead, NumbersThatAreNotNumbersStandAtZero) {
    const double nan = std::nan(""), inf = INFINITY;
    WVertexList l;
    l.vertices = {{nan, inf, -inf, 0x10}};
    auto s = ReadShape(Linie(l));
    // NaN and both infinities in vertices, turn and radius are all stored as zero.
    EXPECT_EQ(s->Vertices[0].X, 0);
    EXPECT_EQ(s->Vertices[0].Y, 0);
    EXPECT_EQ(s->Vertices[0].Z, 0);
    auto sphere = ReadAs<T3DKugel>(Sphere(Centre(0, 0, 0, 1), {nan, 1, inf}, nan, 8, 8));
    EXPECT_EQ(sphere->Turn.X, 0);
    EXPECT_EQ(sphere->Turn.Z, 0);
    EXPECT_EQ(sphere->Radius, 0);
    // A depth that is not a number would never equal itself.
    auto text = ReadAs<T3DText>(Text3D(Centre(0, 0, 0, 1), {.text = "x", .depth = nan}));
    EXPECT_EQ(text->Font.FontKey(), text->Font.FontKey());
}

TEST_F(PrimitiveRead, ContoursOutsideTheListAreDropped) {
    WVertexList l;
    l.mode = 9;
    l.vertices = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    // Four vertices give indices 0 to 3. (0, 3) and (3, 3) are kept. (2, 1) is dropped because its
    // first value is above its second, (-1, 2) because it is negative, and (1, 4) because 4 is
    // past the last index.
    auto p = ReadAs<T3DComplexPolygon>(ComplexPolygon(l, {{0, 3}, {2, 1}, {-1, 2}, {1, 4}, {3, 3}}));
    EXPECT_EQ(p->Contours, (std::vector<std::pair<int32_t, int32_t>>{{0, 3}, {3, 3}}));
    l.version = 1;
    p = ReadAs<T3DComplexPolygon>(ComplexPolygon(l, {{7, 9}}));  // not stored in version 1
    // In version 1 the pairs written are ignored, and one contour over all four vertices, (0, 3),
    // is read instead.
    EXPECT_EQ(p->Contours, (std::vector<std::pair<int32_t, int32_t>>{{0, 3}}));
    WVertexList big = l;
    big.version = 4;
    TLayoutWriter w;
    const size_t frame = w.BeginFrame(ids3d::ComplexPolygon);
    WriteVertexList(w, big);
    // A pair count of 1 << 28 is written by hand because the helpers write only real pairs; the
    // reader must refuse it instead of reserving that much.
    w.Integer(1 << 28);  // more pairs than the frame holds
    w.EndFrame(frame);
    EXPECT_THROW(tk3dtest::ReadFramed<T3DLinie>(w), EReadError);
}

TEST_F(PrimitiveRead, QuadricAndMeshFields) {
    // Each argument lands in its own field; distinct values show that no two were swapped.
    auto pe = ReadAs<T3DTeilEllipse>(PartialEllipse(Centre(1, 2, 3, 4), {10, 20, 30}, 2, 9, 16, 45, 90, 5));
    EXPECT_EQ(pe->Turn.Y, 20);
    EXPECT_EQ(pe->InnerRadius, 2);
    EXPECT_EQ(pe->OuterRadius, 9);
    EXPECT_EQ(pe->Slices, 16);
    EXPECT_EQ(pe->StartAngle, 45);
    EXPECT_EQ(pe->SweepAngle, 90);
    EXPECT_EQ(pe->OuterRadiusY, 5);
    auto ez = ReadAs<T3DEllipticZylinder>(EllipticCylinder(Centre(0, 0, 0, 0), {}, 4, 3, 20, 12, 2, 6));
    EXPECT_EQ(ez->Height, 20);
    EXPECT_EQ(ez->Stacks, 2);
    EXPECT_EQ(ez->BaseRadiusY, 6);
    auto shell = ReadAs<T3DSchale>(
        Shell(Centre(0, 0, 0, 0), {.azimuth = 1, .elevation = 2, .radius = 3, .stacks = 4, .slices = 5, .turn = {6, 7, 8}},
              0.5, 0xAA, 0xBB));
    EXPECT_EQ(shell->Slices, 5);
    EXPECT_EQ(shell->Turn.Z, 8);
    EXPECT_EQ(shell->Thickness, 0.5);
    EXPECT_EQ(shell->EdgeColor, 0xBBu);
    auto pipe = ReadAs<T3DRohrSegment>(PipeSegment(
        Centre(0, 0, 0, 0), {.base = 1, .top = 2, .height = 3, .segments = 4, .sweep = 5, .baseY = 6, .startAngle = 7},
        0.25, 1, 2, 3, 3));
    EXPECT_EQ(pipe->BaseRadiusY, 6);
    EXPECT_EQ(pipe->StartAngle, 7);
    EXPECT_EQ(pipe->BottomColor, 3u);
    EXPECT_EQ(pipe->Flags, 3);
}

TEST_F(PrimitiveRead, VersionOneCylindersTakeTheirRoundDefaults) {
    WVertexList l = Centre(0, 0, 0, 0);
    l.version = 1;
    auto bent = ReadAs<T3DBogenZylinder>(
        BentCylinder(l, {.base = 5, .top = 6, .height = 7, .segments = 8, .sweep = 1, .baseY = 99, .startAngle = 99}, 9, 40));
    EXPECT_EQ(bent->BaseRadiusY, 5);
    EXPECT_EQ(bent->StartAngle, 0);
    EXPECT_EQ(bent->Steps, 9);
    EXPECT_EQ(bent->BendRadius, 40);
}

TEST_F(PrimitiveRead, TextDescriptionInBothStringForms) {
 WText3D t{.text = "Güterbahnhof", .rot = {1, 2, 3}, .depth = 4, .face = "Times New Roman", .bold = 0,
                    .italic = 7, .angle = 30, .width = 50, .height = 12};
    // The same text written as UTF-8 and as ANSI must read back as the same UTF-8 string.
    for (bool ansi : {false, true}) {
        SCOPED_TRACE(ansi);
        // The writer takes ANSI text in code page 1252.
        t.text = ansi ? "G\xFCterbahnhof" : "Güterbahnhof";
        auto text = ReadAs<T3DText>(Text3D(Centre(0, 0, 0, 0), t, ansi), {.ansi = ansi});
        EXPECT_EQ(text->Text, "Güterbahnhof");
        EXPECT_EQ(text->Font.RotZ, 3);
        EXPECT_EQ(text->Font.Depth, 4);
        EXPECT_EQ(text->Font.FaceName, "Times New Roman");
        EXPECT_FALSE(text->Font.Bold);
        // An italic value of 7 reads as true and bold 0 as false.
        EXPECT_TRUE(text->Font.Italic);
        EXPECT_EQ(text->Angle, 30);
        EXPECT_EQ(text->Width, 50);
        EXPECT_EQ(text->Height, 12);
    }
}

TEST_F(PrimitiveRead, AFrameThatIsNoPrimitiveIsRefused) {
    WRailObject o;
    // The second shape is written as a plain line frame rather than a 3D primitive, so reading the
    // object must throw ETk3dError with this message. FAIL catches a read that succeeds.
    o.shapes = {Linie({}), [](TLayoutWriter& w) { WriteLine(w, {.x2 = 10}); }};
    TLayoutWriter w;
    WriteRailObject(w, o);
    try {
        tk3dtest::ReadFramed<TRailObject>(w);
        FAIL() << "read";
    } catch (const ETk3dError& e) {
        EXPECT_STREQ(e.what(), "Ungültige Typumwandlung");
    }
}

}  // namespace
}  // namespace tk3d
