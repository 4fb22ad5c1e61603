/*
 * Checks the layout stream reader against bytes built by TLayoutWriter: the decoding of 80-bit
 * extended floats, object frames, strings and bounds. Get reads a two-byte class ID, builds the
 * class registered for it and calls its Load. In 32-bit files the ID is followed by an absolute
 * end position, and the stream jumps there after Load; 16-bit frames have no end and consume
 * exactly what Load reads. Four test classes, registered under IDs 30001 to 30004, probe short
 * reads, nesting, empty loads and counted lists. Every malformed input must end in one of the
 * stream's own errors, mostly "Stream-Lesefehler".
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "LayoutWriter.h"
#include "layoutfile/ClassRegistry.h"
#include "layoutfile/Extended.h"
#include "layoutfile/Stream.h"

using namespace tk3d;
using tk3dw::TLayoutWriter;

namespace {

// A test class that reads a fixed number of bytes of its record.
struct TTenBytes : TStreamable {
    uint8_t data[10] = {};
    // Reads ten bytes whatever the frame holds, so a longer frame tests the jump to its end and a
    // shorter one tests the refusal to read past it.
    void Load(TCLStream& s) override { s.ReadBuffer(data, 10); }
};
// A test class that nests another frame inside its own.
struct TNested : TStreamable {
    std::unique_ptr<TStreamable> child;
    // Reads the child through the same stream, so nested frames recurse through Get and stay
    // bounded by the enclosing frame's end.
    void Load(TCLStream& s) override { child = s.Get(); }
};
struct TReadsNothing : TStreamable {
    int value = 0;
    std::string text;
    void Load(TCLStream&) override {}
};
// Counts its loads, and reads a counted list of Integers.
struct TCountedList : TStreamable {
    // Counts Load calls across all instances, so a test can prove an object was never built; tests
    // reset it themselves.
    static inline int loads = 0;
    std::vector<int32_t> values;
    void Load(TCLStream& s) override {
        ++loads;
        // ReadCount is given the element size, so a count whose elements cannot fit in the bytes
        // left throws before the resize.
        values.resize(size_t(s.ReadCount(4)));
        for (int32_t& v : values) v = s.ReadInteger();
    }
};

constexpr int16_t kTenBytesId = 30001;
constexpr int16_t kNestedId = 30002;
constexpr int16_t kNothingId = 30003;
constexpr int16_t kCountedId = 30004;

class StreamTest : public ::testing::Test {
protected:
    // Registration is process-wide and SetUpTestSuite can run more than once, for instance on
    // repeated runs, so the static flag registers each class only once.
    static void SetUpTestSuite() {
        static bool done = false;
        if (done) return;
        done = true;
        RegisterStreamClass<TTenBytes>(kTenBytesId, "TTenBytes");
        RegisterStreamClass<TNested>(kNestedId, "TNested");
        RegisterStreamClass<TReadsNothing>(kNothingId, "TReadsNothing");
        RegisterStreamClass<TCountedList>(kCountedId, "TCountedList");
    }
    // Streams built here keep the default 32-bit flag, so frames written with an end position are
    // read as such; the 16-bit test clears the flag itself.
    static TMemoryStream Stream(const TLayoutWriter& w) { return TMemoryStream(w.bytes); }
};

// Returns the message of the stream's error, or an empty string when Get succeeds; the object read
// is discarded.
std::string ErrorOf(TCLStream& s) {
    try {
        s.Get();
    } catch (const ETk3dError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

// The ten bytes are little-endian: eight bytes of mantissa with an explicit integer bit, then the
// sign and a 15-bit exponent biased by 16383. For 3.0 the exponent 0x4000 is one above the bias,
// and the top mantissa byte 0xC0 means 1.5, giving 1.5 × 2.
TEST(ExtendedTest, DecodesTheValuesThatFilesHold) {
    struct Case {
        uint8_t bytes[10];
        double expected;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}, 1.0},
        {{0, 0, 0, 0, 0, 0, 0, 0xC0, 0x00, 0x40}, 3.0},
        {{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xBF}, -1.0},
        {{0, 0, 0, 0, 0, 0, 0, 0xFA, 0x08, 0x40}, 1000.0},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0.0},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeExtended(c.bytes), c.expected);
}

// Exponent 0x7FFF gives infinity or NaN, and 2^16383 exceeds the double range, so it becomes
// infinity. A mantissa without its integer bit is taken by value, so 0x40 under the bias exponent
// gives 0.5.
TEST(ExtendedTest, NonFiniteAndOutOfRangeValuesStayRecognisable) {
    const uint8_t inf[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F};
    const uint8_t nan[10] = {1, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F};
    const uint8_t huge[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x7F};  // 2^16383
    const uint8_t unnormal[10] = {0, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0x3F};  // integer bit clear
    EXPECT_TRUE(std::isinf(DecodeExtended(inf)));
    EXPECT_TRUE(std::isnan(DecodeExtended(nan)));
    EXPECT_TRUE(std::isinf(DecodeExtended(huge)));
    EXPECT_EQ(DecodeExtended(unnormal), 0.5);
}

// Every double, down to the smallest denormal, must survive encoding and decoding unchanged.
TEST(ExtendedTest, RoundTripsEveryDouble) {
    for (double v : {1e-300, -2.5, 0.1, 12345.678, 1e300, std::numeric_limits<double>::denorm_min()}) {
        uint8_t b[10];
        EncodeExtended(v, b);
        EXPECT_EQ(DecodeExtended(b), v);
    }
}

// A null frame is just its two-byte ID: Get returns null and leaves the following Integer unread.
TEST_F(StreamTest, NoObjectConsumesTwoBytes) {
    TLayoutWriter w;
    w.NullFrame();
    w.Integer(77);
    TMemoryStream s = Stream(w);
    EXPECT_EQ(s.Get(), nullptr);
    EXPECT_EQ(s.Position(), 2);
}

// Unknown IDs of either sign appear in the message, but 10016 has a message of its own.
TEST_F(StreamTest, UnknownClassIdsNameTheirId) {
    struct Case {
        int16_t id;
        std::string message;
    };
    const Case cases[] = {
        {12345, "Unbekannter Objekttyp! [12345]"},
        {-5, "Unbekannter Objekttyp! [-5]"},
        {10016,
         "Kann Dateien der Vorversion, die eingebettete oder verknüpfte Objekte enthalten, nicht lesen!"},
    };
    for (const Case& c : cases) {
        TLayoutWriter w;
        w.SmallInt(c.id);
        w.Integer(6);
        TMemoryStream s = Stream(w);
        EXPECT_EQ(ErrorOf(s), c.message);
    }
}

// The frame holds 30 bytes but TTenBytes reads ten. After Load the stream moves to the frame's
// end, so the next Integer is the one written after the frame.
TEST_F(StreamTest, ThirtyTwoBitFramesResynchroniseAtTheirEnd) {
    TLayoutWriter w;
    const size_t f = w.BeginFrame(kTenBytesId);
    for (int i = 0; i < 30; ++i) w.Byte(uint8_t(i));
    w.EndFrame(f);
    w.Integer(0x11223344);
    TMemoryStream s = Stream(w);
    auto obj = s.GetAs<TTenBytes>();
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->data[9], 9);
    EXPECT_EQ(s.ReadInteger(), 0x11223344);
}

// Without an end position, the frame is the two-byte ID plus the ten bytes Load reads, so the
// position is 12 and the other 20 bytes stay unread.
TEST_F(StreamTest, SixteenBitFramesConsumeExactlyWhatLoadReads) {
    TLayoutWriter w;
    w.BeginFrame(kTenBytesId, false);
    for (int i = 0; i < 30; ++i) w.Byte(uint8_t(i));
    TMemoryStream s = Stream(w);
    s.Is32BitFile = false;
    ASSERT_TRUE(s.Get());
    EXPECT_EQ(s.Position(), 12);
}

TEST_F(StreamTest, ObjectWhoseLoadReadsNothingStaysZero) {
    TLayoutWriter w;
    w.EndFrame(w.BeginFrame(kNothingId));
    TMemoryStream s = Stream(w);
    auto obj = s.GetAs<TReadsNothing>();
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->value, 0);
    EXPECT_TRUE(obj->text.empty());
}

TEST_F(StreamTest, WrongClassAtATypedSiteIsAnInvalidCast) {
    TLayoutWriter w;
    w.EndFrame(w.BeginFrame(kNothingId));
    TMemoryStream s = Stream(w);
    EXPECT_THROW(s.GetAs<TTenBytes>(), EInvalidCast);
}

TEST_F(StreamTest, FrameEndsOutsideTheirEnclosureAreReadErrors) {
    struct Case {
        const char* what;
        int32_t end;  // relative: INT32_MIN marks "absolute 0"
    };
    // The frame of a TNested holds a TReadsNothing whose end is patched.
    for (int variant = 0; variant < 3; ++variant) {
        // A TNested frame holds a TReadsNothing frame with four padding bytes; each variant
        // rewrites only the inner frame's end.
        TLayoutWriter w;
        const size_t outer = w.BeginFrame(kNestedId);
        const size_t inner = w.BeginFrame(kNothingId);
        w.Zeros(4);
        w.EndFrame(inner);
        w.EndFrame(outer);
        if (variant == 0) w.PatchInteger(inner, 0);                       // backwards
        if (variant == 1) w.PatchInteger(inner, int32_t(w.Pos()) + 100);  // past the file
        if (variant == 2) {                                               // past the enclosing frame
            w.Zeros(8);
            // Eight more bytes after the outer frame give an end two bytes short of the new file
            // end: still inside the file, but beyond the outer frame.
            w.PatchInteger(inner, int32_t(w.Pos()) - 2);
        }
        TMemoryStream s = Stream(w);
        EXPECT_EQ(ErrorOf(s), "Stream-Lesefehler") << "variant " << variant;
    }
}

TEST_F(StreamTest, NothingIsReadOrCountedBeyondAFramesEnd) {
    // Each frame declares a shorter end than its reader needs; the bytes
    // after it exist, so only the frame's end can refuse them. A reader
    // allowed to read on and then be sent back would read the same bytes
    // again for every frame that follows.
    struct Case {
        const char* what;
        int16_t id;
        std::vector<int32_t> data;  // Integers inside the frame
        size_t declared;            // Integers the frame's end covers
    };
    const Case cases[] = {
        {"fixed record", kTenBytesId, {1, 2, 3}, 2},
        {"count reaching past the end", kCountedId, {3, 7, 8, 9}, 2},
        {"count within the end", kCountedId, {1, 7, 8, 9}, 2},
    };
    for (const Case& c : cases) {
        TLayoutWriter w;
        const size_t f = w.BeginFrame(c.id);
        const size_t data = w.Pos();
        for (int32_t v : c.data) w.Integer(v);
        w.EndFrame(f);
        // The end becomes data + 4 × declared, e.g. eight bytes after the data for declared 2,
        // although more Integers were written there.
        w.PatchInteger(f, int32_t(data + 4 * c.declared));
        TMemoryStream s = Stream(w);
        // A counted list needs its count plus that many Integers. {1,7,8,9} needs 2 and fits
        // declared 2, ending exactly at the frame's end; {3,...} needs 4, and the ten-byte record
        // needs more than 8 bytes, so both are read errors.
        const bool fits = c.id == kCountedId && size_t(c.data[0]) + 1 <= c.declared;
        EXPECT_EQ(ErrorOf(s), fits ? "" : "Stream-Lesefehler") << c.what;
        if (fits) EXPECT_EQ(s.Position(), int64_t(data + 4 * c.declared)) << c.what;
    }
}

// GetAs compares the class ID with the requested type before building anything, so
// TCountedList::Load never runs and only the two ID bytes are consumed.
TEST_F(StreamTest, AWrongClassIsRefusedBeforeItIsBuilt) {
    TLayoutWriter w;
    const size_t f = w.BeginFrame(kCountedId);
    w.Integer(0);
    w.EndFrame(f);
    TCountedList::loads = 0;
    {
        TMemoryStream s = Stream(w);
        EXPECT_THROW(s.GetAs<TTenBytes>(), EInvalidCast);
        EXPECT_EQ(s.Position(), 2) << "nothing after the class ID is read";
    }
    EXPECT_EQ(TCountedList::loads, 0);
    // A typed reader for an object the caller made: only the exact class.
    TCountedList into;
    TMemoryStream s = Stream(w);
    EXPECT_THROW(s.GetInto(into, typeid(TTenBytes)), EInvalidCast);
    TMemoryStream again = Stream(w);
    EXPECT_TRUE(again.GetInto(into, typeid(TCountedList)));
    EXPECT_EQ(TCountedList::loads, 1);
}

// A hundred nested frames exceed the stream's nesting limit, which is reported as a read error.
TEST_F(StreamTest, DeepNestingIsRefused) {
    TLayoutWriter w;
    std::vector<size_t> frames;
    for (int i = 0; i < 100; ++i) frames.push_back(w.BeginFrame(kNestedId));
    w.NullFrame();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) w.EndFrame(*it);
    TMemoryStream s = Stream(w);
    EXPECT_EQ(ErrorOf(s), "Stream-Lesefehler");
}

// In 32-bit files the length takes four bytes, in 16-bit files two. A length of all ones or zero
// gives an empty string. The bytes are code page 1252 turned into UTF-8, so 0xE4 becomes ä in two
// bytes.
TEST_F(StreamTest, StrReadForms) {
    struct Case {
        bool is32;
        std::vector<uint8_t> bytes;
        std::string expected;
        int64_t consumed;
    };
    const Case cases[] = {
        {true, {0xFF, 0xFF, 0xFF, 0xFF}, "", 4},
        {true, {0, 0, 0, 0}, "", 4},
        {true, {3, 0, 0, 0, 'a', 'b', 0xE4}, "ab\xC3\xA4", 7},
        {false, {0xFF, 0xFF}, "", 2},
        {false, {2, 0, 'h', 'i'}, "hi", 4},
        {true, {1, 0, 0, 0, 0x80}, "\xE2\x82\xAC", 5},  // euro sign of code page 1252
    };
    for (const Case& c : cases) {
        TMemoryStream s(c.bytes);
        s.Is32BitFile = c.is32;
        EXPECT_EQ(s.StrRead(), c.expected);
        EXPECT_EQ(s.Position(), c.consumed);
    }
}

// ANSI strings take one byte per character, wide strings two in UTF-16LE. A zero or negative
// length gives an empty string after the four length bytes, and a surrogate pair becomes one
// four-byte UTF-8 character.
TEST_F(StreamTest, ReadStringForms) {
    struct Case {
        bool ansi;
        std::vector<uint8_t> bytes;
        std::string expected;
        int64_t consumed;
    };
    const Case cases[] = {
        {true, {3, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 'f'}, "abc", 7},
        {false, {3, 0, 0, 0, 'a', 0, 'b', 0, 'c', 0}, "abc", 10},
        {false, {0, 0, 0, 0, 'a', 0}, "", 4},
        {false, {0xFE, 0xFF, 0xFF, 0xFF, 'a', 0}, "", 4},
        {false, {2, 0, 0, 0, 0x3D, 0xD8, 0x00, 0xDE}, "\xF0\x9F\x98\x80", 8},  // surrogate pair
    };
    for (const Case& c : cases) {
        TMemoryStream s(c.bytes);
        s.IsANSIFile = c.ansi;
        EXPECT_EQ(s.ReadString(), c.expected);
        EXPECT_EQ(s.Position(), c.consumed);
    }
}

// A length of 0x7FFFFFFF with three bytes left must throw EReadError in each reader, and a count
// of -1 is refused likewise.
TEST_F(StreamTest, LengthsBeyondTheFileAreReadErrorsNotAllocations) {
    TLayoutWriter w;
    w.Integer(0x7FFFFFFF);
    w.Raw("abc");
    {
        TMemoryStream s = Stream(w);
        EXPECT_THROW(s.ReadString(), EReadError);
    }
    {
        TMemoryStream s = Stream(w);
        EXPECT_THROW(s.StrRead(), EReadError);
    }
    {
        TMemoryStream s = Stream(w);
        EXPECT_THROW(s.ReadCount(1), EReadError);
    }
    TLayoutWriter neg;
    neg.Integer(-1);
    TMemoryStream s(neg.bytes);
    EXPECT_THROW(s.ReadCount(4), EReadError);
}

// Seek clamps to the stream's bounds, and Read returns how many bytes it got, while ReadInteger
// needs all four and throws when only two are left.
TEST_F(StreamTest, ReadAndSeekClipAtTheEnds) {
    TMemoryStream s(std::vector<uint8_t>{1, 2, 3, 4, 5});
    uint8_t buf[16];
    EXPECT_EQ(s.Seek(2, TSeekOrigin::Beginning), 2);
    EXPECT_EQ(s.Read(buf, 16), 3);
    EXPECT_EQ(s.Position(), 5);
    EXPECT_EQ(s.Seek(-100, TSeekOrigin::Current), 0);
    EXPECT_EQ(s.Seek(-2, TSeekOrigin::End), 3);
    EXPECT_THROW(s.ReadInteger(), EReadError);
}

// An empty file opens but its first read fails, while a missing file fails in the constructor with
// a message naming the path.
TEST(BufStreamTest, EmptyAndMissingFiles) {
    const std::string empty = ::testing::TempDir() + "empty.tkl";
    { std::ofstream(empty, std::ios::binary); }
    TBufStream s(empty);
    uint8_t b;
    EXPECT_THROW(s.ReadBuffer(&b, 1), EReadError);
    try {
        TBufStream missing("/nonexistent/x.tkl");
        FAIL();
    } catch (const ETk3dError& e) {
        EXPECT_STREQ(e.what(), "Datei /nonexistent/x.tkl kann nicht geöffnet werden");
    }
}

TEST(BufStreamTest, ReadsAFile) {
    const std::string path = ::testing::TempDir() + "five.tkl";
    { std::ofstream(path, std::ios::binary).write("\x05\x00\x00\x00z", 5); }
    TBufStream s(path);
    EXPECT_EQ(s.Size(), 5);
    EXPECT_EQ(s.ReadInteger(), 5);
}
