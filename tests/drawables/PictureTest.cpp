// Pictures: the stream layouts of the three classes, their rectangles and
// their drawing (frame, texture, hidden pictures) on the recording.
#include <gtest/gtest.h>

#include "ReadBack.h"
#include "WritePictures.h"
#include "drawables/Pictures.h"
#include "layoutfile/Errors.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "obj3d/CompiledScene.h"
#include "obj3d/DocumentScene.h"
#include "obj3d/GL.h"
#include "support/SceneCorners.h"

namespace tk3d {
namespace {

using tk3dtest::ReadFramed;
using tk3dw::WPicture;

// A bitmap of w x h pixels, 24 bits, every pixel of one colour.
std::vector<uint8_t> PlainBitmap(int32_t w, int32_t h, uint32_t rgb = 0x204080) {
    // Stored blue, green, red: the bytes of 0xRRGGBB from the lowest.
    return tk3dw::BmpFile(
        {.width = w, .height = h, .bits = 24, .pixel = [rgb](int32_t, int32_t) { return rgb; }});
}

// A base picture at 1000,500, height 20, in white. Flags 8 | 2 keep it visible; the hidden-picture
// test drops the 2.
WPicture Picture(WPicture::Kind kind, std::vector<uint8_t> data = {}) {
    WPicture p;
    p.kind = kind;
    p.x = 1000;
    p.y = 500;
    p.height = 20;
    p.color = 0xFFFFFF;
    p.stateFlags = 8 | 2;  // movable, visible
    p.data = std::move(data);
    return p;
}

// Writes the picture and then four sentinel bytes. end reports where reading stopped, so a reader
// that runs past its frame is caught.
template <class T>
std::unique_ptr<T> Read(const WPicture& p, const tk3dw::WFormat& f = {}, int64_t* end = nullptr) {
    tk3dw::TLayoutWriter w;
    tk3dw::WritePicture(w, p, f);
    w.Integer(0x5A5A5A5A);  // what follows the frame
    return ReadFramed<T>(w, f, end);
}

// Global settings are reset before and after each test, so no test sees another's changes.
class PictureTest : public testing::Test {
protected:
    void SetUp() override { ResetGlobalState(); }
    void TearDown() override { ResetGlobalState(); }
};

TEST_F(PictureTest, EveryClassReadsItsFieldsAndEndsAtItsFrame) {
    struct Case {
        WPicture::Kind kind;
        uint8_t objectKind;
    };
    for (const Case c : {Case{WPicture::Ole, okOleObject}, Case{WPicture::Bitmap, okBitmap},
                         Case{WPicture::Metafile, okMetafile}}) {
        SCOPED_TRACE(int(c.kind));
        WPicture p = Picture(c.kind, {1, 2, 3, 4, 5});
        p.sizeX = 300;
        p.sizeY = -200;
        p.flag1 = 1;
        p.flag2 = 0;
        p.flag3 = 7;
        p.name = "plan.bmp";
        tk3dw::TLayoutWriter w;
        tk3dw::WritePicture(w, p);
        // end must equal the bytes of the picture alone, without the sentinel.
        int64_t end = 0;
        auto o = Read<TInflatable>(p, {}, &end);
        EXPECT_EQ(end, int64_t(w.bytes.size()));
        EXPECT_EQ(o->ObjectKind(), c.objectKind);
        EXPECT_EQ(o->Size, (TPoint{300, -200}));
        EXPECT_EQ(o->Flag1, 1);
        EXPECT_EQ(o->Flag2, 0);
        EXPECT_EQ(o->Flag3, 7);
        EXPECT_FALSE(o->HasPrice());
        EXPECT_EQ(o->Position.X, 1000);
        // Only the bitmap and metafile classes carry stored data, so only those are checked by
        // their casts.
        if (auto* b = dynamic_cast<TBitmapRailObject*>(o.get())) {
            EXPECT_EQ(std::string(b->Name.begin(), b->Name.end()), "plan.bmp");
            EXPECT_EQ(b->BitmapFile, p.data);
        }
        // A metafile takes the rest of its frame.
        if (auto* m = dynamic_cast<TMetafileRailObject*>(o.get())) {
            EXPECT_EQ(m->Metafile, p.data);
        }
    }
}

TEST_F(PictureTest, BitmapBlockSizesAreCheckedAgainstTheFrame) {
    WPicture p = Picture(WPicture::Bitmap, PlainBitmap(2, 2));
    // A stored size of 5 more than the data, or of -1, must be rejected.
    p.storedSize = int32_t(p.data.size()) + 5;
    EXPECT_THROW(Read<TBitmapRailObject>(p), EReadError);
    p.storedSize = -1;
    EXPECT_THROW(Read<TBitmapRailObject>(p), EReadError);
    p.storedSize.reset();
    // A name length near the int32 limit must also be rejected.
    p.storedNameLength = 0x7FFFFFFF;
    EXPECT_THROW(Read<TBitmapRailObject>(p), EReadError);
    // A negative name length stores no name.
    p.storedNameLength = -4;
    auto o = Read<TBitmapRailObject>(p);
    EXPECT_TRUE(o->Name.empty());
    EXPECT_EQ(o->BitmapFile, p.data);
}

// 16-bit files store no length for a metafile. The reader must find its end from the EMF or WMF
// header inside, as end equal to the written size shows.
TEST_F(PictureTest, SixteenBitFilesTakeTheMetafileByItsOwnLength) {
    const tk3dw::WFormat old{.is32 = false, .ansi = true};
    const std::vector<uint8_t> emf = tk3dw::WEmf(10, 10, 100, 100).Record(27, {1, 1}).Finish();
    const std::vector<uint8_t> wmf = tk3dw::WWmf(0, 0, 100, 100, 1440).Record(0x0214, {5, 5}).Finish();
    for (const auto& data : {emf, wmf}) {
        WPicture p = Picture(WPicture::Metafile, data);
        p.version = 2594;
        int64_t end = 0;
        tk3dw::TLayoutWriter w;
        tk3dw::WritePicture(w, p, old);
        auto o = Read<TMetafileRailObject>(p, old, &end);
        EXPECT_EQ(o->Metafile, data);
        EXPECT_EQ(end, int64_t(w.bytes.size()));
    }
    // Neither kind: its end cannot be known.
    EXPECT_THROW(Read<TMetafileRailObject>(Picture(WPicture::Metafile, std::vector<uint8_t>(80, 7)), old),
                 EReadError);
    // The old format also cannot read an OLE picture and reports an error.
    WPicture ole = Picture(WPicture::Ole);
    ole.version = 2594;
    EXPECT_THROW(Read<TOLERailObject>(ole, old), EReadError);
}

// The rect's top is always the larger y. The position 1000.4 is stored as 1000. A size of 0,0
// gives a rect of no area.
TEST_F(PictureTest, RectangleIsNormalisedWhicheverWayTheSizePoints) {
    struct Case {
        int32_t sx, sy;
        TRect rect;  // left, top, right, bottom
    };
    for (const Case c : {Case{100, -50, {1000, 500, 1100, 450}}, Case{100, 50, {1000, 550, 1100, 500}},
                         Case{-100, -50, {900, 500, 1000, 450}}, Case{0, 0, {1000, 500, 1000, 500}}}) {
        WPicture p = Picture(WPicture::Ole);
        p.x = 1000.4;
        p.sizeX = c.sx;
        p.sizeY = c.sy;
        EXPECT_EQ(Read<TOLERailObject>(p)->GetMyRect(true), c.rect) << c.sx << " " << c.sy;
    }
}

// Vertices of the primitives of one mode, in order.
std::vector<TDPoint> Vertices(const TGLList& list, uint32_t mode) {
    // Only Begin calls change inside, so vertices after a Begin of another mode are skipped until
    // the next Begin of this mode.
    std::vector<TDPoint> out;
    bool inside = false;
    for (const TGLCall& c : list.Calls()) {
        if (c.Op == TGLOp::Begin) inside = c.A == mode;
        if (c.Op == TGLOp::Vertex && inside) out.push_back({c.V[0], c.V[1], c.V[2]});
    }
    return out;
}

// Paints into a fresh GL and returns its recorded calls.
TGLList Record(TInflatable& o) {
    GL gl;
    o.PaintGL(gl);
    return gl.TakeList();
}

TEST_F(PictureTest, FrameLiesAtTheHeightAndANegativeSizeLiesBelow) {
    WPicture p = Picture(WPicture::Ole, {9, 9, 9});
    p.sizeY = -200;
    auto o = Read<TOLERailObject>(p);
    const TGLList list = Record(*o);
    // x runs from 1000 to 1100 and y from 500 down to 300, all at the picture's height of 20.
    const std::vector<TDPoint> expected = {
        {1000, 500, 20}, {1000, 300, 20}, {1100, 300, 20}, {1100, 500, 20}};
    EXPECT_EQ(Vertices(list, GL::LINE_LOOP), expected);
    // The embedded document shows its frame only.
    EXPECT_TRUE(Vertices(list, GL::QUADS).empty());
}

TEST_F(PictureTest, HiddenPicturesDrawNothing) {
    for (WPicture::Kind kind : {WPicture::Ole, WPicture::Bitmap, WPicture::Metafile}) {
        WPicture p = Picture(kind, kind == WPicture::Bitmap ? PlainBitmap(4, 4) : std::vector<uint8_t>{});
        // Without flag 2 the picture is hidden and records nothing.
        p.stateFlags = 8;
        EXPECT_TRUE(Record(*Read<TInflatable>(p)).Empty()) << int(kind);
    }
}

TEST_F(PictureTest, BitmapBecomesAPowerOfTwoTextureOnTheRectangle) {
    // A 300 x 200 bitmap in one colour.
    auto o = Read<TBitmapRailObject>(Picture(WPicture::Bitmap, PlainBitmap(300, 200, 0x204080)));
    const TCompiledScene scene = CompileScene(Record(*o));
    ASSERT_EQ(scene.Textures.size(), 1u);
    const TSceneTexture& t = scene.Textures[0];
    // Each side is cut to the largest power of two not above it: 300 becomes 256 and 200 becomes
    // 128.
    EXPECT_EQ(t.Image->Width, 256);
    EXPECT_EQ(t.Image->Height, 128);
    // The bytes come in red, green, blue order, so 0x204080 reads back as 20, 40, 80.
    EXPECT_EQ(t.Image->Rgb[0], 0x20);
    EXPECT_EQ(t.Image->Rgb[1], 0x40);
    EXPECT_EQ(t.Image->Rgb[2], 0x80);
    EXPECT_EQ(t.MinFilter, GL::NEAREST);
    EXPECT_EQ(t.MagFilter, GL::NEAREST);
    EXPECT_EQ(t.WrapS, GL::REPEAT);
    // The textured rectangle is one entry of two triangles with six corners.
    ASSERT_EQ(scene.Triangles.size(), 1u);
    EXPECT_EQ(scene.Triangles[0].State.Texture, 0);
    EXPECT_EQ(scene.Triangles[0].State.TexEnv, GL::MODULATE);
    // Texture (0, 1) at the position, (1, 0) at the opposite corner.
    const auto v = tk3dw::Corners(scene.Triangles[0]);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0].Pos[0], 1000);
    EXPECT_EQ(v[0].Pos[1], 500);
    EXPECT_EQ(v[0].Tex[1], 1);
    EXPECT_EQ(v[2].Pos[0], 1100);
    EXPECT_EQ(v[2].Pos[1], 400);
    EXPECT_EQ(v[2].Tex[0], 1);
    EXPECT_EQ(v[2].Tex[1], 0);
    // The frame is drawn too.
    EXPECT_EQ(scene.LineCount(), 4);
}

TEST_F(PictureTest, TextureIsCutToTheLargestSideAndDecodedOncePerSide) {
    auto o = Read<TBitmapRailObject>(Picture(WPicture::Bitmap, PlainBitmap(300, 200)));
    // A limit of 64 cuts both sides to 64.
    const auto first = o->TextureImage(64);
    EXPECT_EQ(first->Width, 64);
    EXPECT_EQ(first->Height, 64);
    // The same limit returns the same image object.
    EXPECT_EQ(o->TextureImage(64), first);  // kept, not decoded again
    // A limit above the bitmap's own power-of-two size gives 256 again.
    EXPECT_EQ(o->TextureImage(2048)->Width, 256);
}

TEST_F(PictureTest, TexturesShrinkToWhatTheRecordingMayStillTake) {
    auto a = Read<TBitmapRailObject>(Picture(WPicture::Bitmap, PlainBitmap(300, 200)));
    auto b = Read<TBitmapRailObject>(Picture(WPicture::Bitmap, PlainBitmap(300, 200)));
    auto c = Read<TBitmapRailObject>(Picture(WPicture::Bitmap, PlainBitmap(300, 200)));
    // Side by side, so that no frame repeats another.
    b->Position.X += 1000;
    c->Position.X += 2000;
    GL gl;
    // Room for one 256 x 128 texture and one 64 x 32 texture at 3 bytes per pixel. a takes 98304
    // bytes. b no longer fits at 256 x 128 and shrinks to 64 x 32, exactly the 6144 bytes left. c
    // gets nothing.
    gl.TextureBytesLeft = 3 * 256 * 128 + 3 * 64 * 32;
    for (TBitmapRailObject* o : {a.get(), b.get(), c.get()}) o->PaintGL(gl);
    EXPECT_EQ(gl.TextureBytesLeft, 0);
    const TCompiledScene scene = CompileScene(gl.TakeList());
    ASSERT_EQ(scene.Textures.size(), 2u);
    EXPECT_EQ(scene.Textures[0].Image->Width, 256);
    EXPECT_EQ(scene.Textures[1].Image->Width, 64);
    EXPECT_EQ(scene.Textures[1].Image->Height, 32);
    // The third has no room left: its frame only.
    EXPECT_EQ(scene.LineCount(), 12);
    EXPECT_EQ(scene.TriangleCount(), 4);
}

TEST_F(PictureTest, EmptyBitmapDrawsTheRectangleInTheColourAndMakesNoTexture) {
    // Both no data and a bitmap of 0 x 0 pixels count as empty.
    for (const auto& data : {std::vector<uint8_t>{}, PlainBitmap(0, 0)}) {
        const TGLList list = Record(*Read<TBitmapRailObject>(Picture(WPicture::Bitmap, data)));
        for (const TGLCall& c : list.Calls()) {
            EXPECT_NE(c.Op, TGLOp::TexImage);
            EXPECT_NE(c.Op, TGLOp::DeleteTexture);
        }
        const TCompiledScene scene = CompileScene(list);
        EXPECT_TRUE(scene.Textures.empty());
        // The rectangle is filled in the picture's colour (two triangles) and framed (four lines).
        EXPECT_EQ(scene.TriangleCount(), 2);
        EXPECT_EQ(scene.LineCount(), 4);
    }
}

TEST_F(PictureTest, UnreadableBitmapDrawsItsFrameOnly) {
    std::vector<uint8_t> cut = PlainBitmap(16, 16);
    cut.resize(cut.size() - 10);
    // A bitmap cut by 10 bytes, and five bytes that start like a bitmap. Unlike an empty bitmap,
    // neither gets a filled rectangle.
    for (const auto& data : {cut, std::vector<uint8_t>{'B', 'M', 1, 2, 3}}) {
        const TCompiledScene scene =
            CompileScene(Record(*Read<TBitmapRailObject>(Picture(WPicture::Bitmap, data))));
        EXPECT_EQ(scene.TriangleCount(), 0);
        EXPECT_EQ(scene.LineCount(), 4);
    }
}

TEST_F(PictureTest, DocumentWithPicturesOpensAndCountsThemInItsBounds) {
    tk3dw::WDocument d;
    WPicture bitmap = Picture(WPicture::Bitmap, PlainBitmap(8, 8));
    bitmap.sizeY = 300;  // lies above its position
    WPicture ole = Picture(WPicture::Ole, {1, 2, 3});
    ole.x = -500;
    ole.y = -400;
    ole.number = 3;
    d.objects = {tk3dw::PictureWriter(bitmap), tk3dw::PictureWriter(ole)};
    std::unique_ptr<TRailList> doc = LoadLayoutFromMemory(tk3dw::LayoutFile(d), "pictures.tkl");
    // The bitmap spans x 1000 to 1100 and y 500 to 800. The OLE picture at -500,-400 reaches down
    // to -500. Together they give left -500, top 800, right 1100, bottom -500.
    EXPECT_EQ(doc->GetBounds(false), (TRect{-500, 800, 1100, -500}));
    const TCompiledScene scene = CompileDocument(*doc, true);
    EXPECT_EQ(scene.Textures.size(), 1u);
    // One texture for the bitmap, and 8 lines for the two frames.
    EXPECT_EQ(scene.LineCount(), 8);
}

}  // namespace
}  // namespace tk3d
