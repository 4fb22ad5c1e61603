// The header forms: which first ten bytes give which format, and where the
// data starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "WriteDrawables.h"
#include "WriteObjects.h"
#include "WriteSettings.h"
#include "layoutfile/FileHeader.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "layoutfile/Stream.h"

namespace tk3d {
namespace {

// One row of the header table: the bytes of a file front and what CheckFileHeader must report for
// them. When accepted is false the other fields are never compared. dataStart is the stream
// position expected once the header has been taken, e.g. 10 for an early signature, 14 for file
// versions 600 to 604, and 18 for 605 to 608.
struct THeaderCase {
    const char* name;
    std::vector<uint8_t> bytes;  // the whole file front
    bool accepted;
    bool is32Bit;
    bool isAnsi;
    std::optional<int32_t> fileVersion;
    int64_t dataStart;
};

// Builds a file front from an eight-character signature, with a file version after it when one is
// given. The expected positions show that the signature form takes ten bytes, so a versioned front
// reaches 14 bytes, or 18 when the version lies in 605 to 608.
std::vector<uint8_t> Sig(std::string_view sig8, std::optional<int32_t> version = std::nullopt) {
    tk3dw::TLayoutWriter w;
    if (version)
        tk3dw::WriteVersionedHeader(w, *version, sig8);
    else
        tk3dw::WriteSignature(w, sig8);
    // These trailing zeros make the position check meaningful: a reader that took more than the
    // header would move past dataStart, instead of stopping at the end of a buffer that ends
    // exactly there.
    w.Zeros(8);  // what follows the header in a real file
    return w.bytes;
}

// A string_view made from a plain literal stops at the first zero byte, so fronts with zeros
// inside are passed as std::string with an explicit length.
std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// Lets gtest name a failing case instead of dumping its byte vector.
void PrintTo(const THeaderCase& c, std::ostream* os) { *os << c.name; }

class HeaderForms : public testing::TestWithParam<THeaderCase> {};

TEST_P(HeaderForms, RecognisesForm) {
    const THeaderCase& c = GetParam();
    TMemoryStream stream(c.bytes);
    // The array starts at zero and Read stops at the end of a short stream, so a file of fewer
    // than ten bytes is checked as if padded with zeros. The position then stays at the file's
    // length, which is why "AB" expects a data start of 2.
    uint8_t header[kHeaderSize] = {};
    stream.Read(header, kHeaderSize);
    std::optional<int32_t> fileVersion;
    // Starting at -1 shows whether CheckFileHeader sets extra itself: every accepted case expects
    // 0 or 0x5A5A, never the initial value.
    int32_t extra = -1;
    // CheckFileHeader gets the ten bytes already read, plus the stream for anything after them. It
    // reports the format through the stream's Is32BitFile and IsANSIFile flags and through the two
    // out-parameters.
    const bool ok = CheckFileHeader(header, stream, fileVersion, extra);
    ASSERT_EQ(ok, c.accepted);
    if (!ok) return;
    EXPECT_EQ(stream.Is32BitFile, c.is32Bit);
    EXPECT_EQ(stream.IsANSIFile, c.isAnsi);
    EXPECT_EQ(fileVersion, c.fileVersion);
    EXPECT_EQ(stream.Position(), c.dataStart);
    // Only file versions 605 to 608 carry the extra value; 604, 600 and the unversioned forms must
    // leave it at 0.
    EXPECT_EQ(extra, c.fileVersion && *c.fileVersion >= 605 && *c.fileVersion <= 608 ? 0x5A5A : 0);
}

// The table covers several header forms: the versioned "Ver..329" and "Ver..327" signatures up to
// version 608; the early signatures, which are matched case-sensitively and need 0x1A as their
// ninth byte; the "Version" and "Ver...." rules, which give 16-bit ANSI files; and fronts cut
// short. Each case is named after its name field.
INSTANTIATE_TEST_SUITE_P(
    All, HeaderForms,
    testing::Values(
        THeaderCase{"v329_608_wide_with_extra", Sig("Ver..329", 608), true, true, false, 608, 18},
        THeaderCase{"v329_607_ansi_with_extra", Sig("Ver..329", 607), true, true, true, 607, 18},
        THeaderCase{"v329_605_extra", Sig("Ver..329", 605), true, true, true, 605, 18},
        THeaderCase{"v329_604_no_extra", Sig("Ver..329", 604), true, true, true, 604, 14},
        THeaderCase{"v327_600", Sig("Ver..327", 600), true, true, true, 600, 14},
        THeaderCase{"v329_609_rejected", Sig("Ver..329", 609), false, false, false, {}, 0},
        THeaderCase{"early_Ver321", Sig("Ver..321"), true, true, true, {}, 10},
        THeaderCase{"early_Ver323", Sig("Ver..323"), true, true, true, {}, 10},
        THeaderCase{"early_SWVer321", Sig("SWVer321"), true, true, true, {}, 10},
        THeaderCase{"early_SWVer323", Sig("SWVer323"), true, true, true, {}, 10},
        THeaderCase{"early_Ver325", Sig("Ver..325"), true, true, true, {}, 10},
        THeaderCase{"early_SWVer325", Sig("SWVer325"), true, true, true, {}, 10},
        THeaderCase{"unknown_SWVer327", Sig("SWVer327"), false, false, false, {}, 0},
        THeaderCase{"case_sensitive", Sig("ver..321"), false, false, false, {}, 0},
        THeaderCase{"early_needs_1A", Bytes(std::string("Ver..321\x1B\0", 10)), false, false, false, {}, 0},
        THeaderCase{"version_rule", Sig("Version3"), true, false, true, {}, 10},
        THeaderCase{"version_rule_any_digit", Sig("Version9"), true, false, true, {}, 10},
        THeaderCase{"dots_rule_3", Sig("Ver....3"), true, false, true, {}, 10},
        THeaderCase{"dots_rule_4", Sig("Ver....4"), true, false, true, {}, 10},
        THeaderCase{"dots_rule_5_rejected", Sig("Ver....5"), false, false, false, {}, 0},
        // No zero among the ten bytes: n = 10 compares eight bytes.
        THeaderCase{"version_rule_n10",
                    Bytes("Version3\x1A"
                          "x"),
                    true,
                    false,
                    true,
                    {},
                    10},
        THeaderCase{"version_rule_n10_mismatch",
                    Bytes("Version4\x1A"
                          "x"),
                    false,
                    false,
                    false,
                    {},
                    0},
        THeaderCase{"dots_rule_n10_bound",
                    Bytes("Ver....4\x1B"
                          "x"),
                    false,
                    false,
                    false,
                    {},
                    0},
        // Short files read as zeros: two bytes leave nothing to compare.
        THeaderCase{"two_bytes_vacuous", Bytes("AB"), true, false, true, {}, 2},
        THeaderCase{"one_byte_rejected", Bytes("V"), false, false, false, {}, 0},
        THeaderCase{"empty_rejected", {}, false, false, false, {}, 0}),
    [](const testing::TestParamInfo<THeaderCase>& info) { return std::string(info.param.name); });

// A "Ver..329" signature followed by only two of the four bytes of a file version is not a plain
// rejection: CheckFileHeader must throw the stream's read error, so reaching FAIL means it
// returned instead.
TEST(HeaderForms, VersionedHeaderCutShortIsReadError) {
    tk3dw::TLayoutWriter w;
    tk3dw::WriteSignature(w, "Ver..329");
    w.Word(600);  // half a file version
    TMemoryStream stream(w.bytes);
    uint8_t header[kHeaderSize] = {};
    stream.Read(header, kHeaderSize);
    std::optional<int32_t> fileVersion;
    int32_t extra = 0;
    try {
        CheckFileHeader(header, stream, fileVersion, extra);
        FAIL() << "no error";
    } catch (const EReadError& e) {
        EXPECT_STREQ(e.what(), "Stream-Lesefehler");
    }
}

// Before a file replaces the open layout its first bytes are checked: the
// same forms the loader takes pass, pictures and other files do not.
TEST(HeaderForms, StartsLikeLayout) {
    struct TCase {
        const char* name;
        std::vector<uint8_t> bytes;
        bool layout;
    };
    // This is the same cut-short front that makes CheckFileHeader throw, yet here it counts as the
    // start of a layout, while a complete version of 609 does not.
    tk3dw::TLayoutWriter cut;
    tk3dw::WriteSignature(cut, "Ver..329");
    cut.Word(600);
    const TCase cases[] = {
        {"versioned", Sig("Ver..329", 608), true},
        {"early", Sig("SWVer325"), true},
        {"sixteen_bit_1A", {0x1A, 0, 0}, true},
        {"version_cut_short", cut.bytes, true},
        {"newer_version", Sig("Ver..329", 609), false},
        {"png", Bytes(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)), false},
        {"jpeg", Bytes(std::string("\xff\xd8\xff\xe0\0\x10JFIF\0", 11)), false},
        {"bmp", Bytes(std::string("BM6\0\x0c\0\0\0\0\0", 10)), false},
        {"text", Bytes("Gleisplan einer Anlage"), false},
        {"empty", {}, false},
    };
    for (const TCase& c : cases) {
        // Adds the case name to any failure inside the loop.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StartsLikeLayout(c.bytes.data(), c.bytes.size()), c.layout);
    }
}

// LoadLayout reads real files; each test gets its own folder, which also
// holds the registry stores that 16-bit files consult.
class LoadLayoutTest : public testing::Test {
protected:
    // Each test gets a fresh folder from mkdtemp, and TK3D_CONFIG_ROOT points at its config
    // subfolder, so registry stores read during a load come from there. The previous value is kept
    // for TearDown, and ResetGlobalState stops settings left by an earlier test from reaching this
    // one.
    void SetUp() override {
        char tmpl[] = "/tmp/tk3d-load-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        fDir = tmpl;
        if (const char* old = std::getenv("TK3D_CONFIG_ROOT")) fOldRoot = old;
        setenv("TK3D_CONFIG_ROOT", (fDir / "config").c_str(), 1);
        ResetGlobalState();
    }
    // Restores TK3D_CONFIG_ROOT exactly as found, unsetting it if it was unset before. It then
    // removes the folder with everything the test wrote, and resets the global state again because
    // a load changes process-wide settings.
    void TearDown() override {
        if (fOldRoot)
            setenv("TK3D_CONFIG_ROOT", fOldRoot->c_str(), 1);
        else
            unsetenv("TK3D_CONFIG_ROOT");
        std::filesystem::remove_all(fDir);
        ResetGlobalState();
    }
    // The ofstream is a temporary destroyed at the end of the statement, so the file is closed and
    // complete before its path is returned.
    std::string File(const std::vector<uint8_t>& bytes, const char* name = "layout.tkl") {
        const std::filesystem::path p = fDir / name;
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        return p.string();
    }
    // Passes only when LoadLayout throws E with exactly this message. A normal return is recorded
    // as a failure, and an exception of another type leaves the test, which gtest also reports as
    // a failure.
    template <class E>
    void ExpectError(const std::vector<uint8_t>& bytes, const std::string& message) {
        const std::string path = File(bytes);
        try {
            LoadLayout(path);
            ADD_FAILURE() << "no error";
        } catch (const E& e) {
            EXPECT_EQ(e.what(), message);
        }
    }

    std::filesystem::path fDir;
    // Empty when TK3D_CONFIG_ROOT was unset before the test.
    std::optional<std::string> fOldRoot;
};

// The loader is expected to add the visible and marked flags to this state, as the test of both
// lists checks.
tk3dw::WRailObject Object(int32_t layer, int32_t number) {
    tk3dw::WRailObject o;
    o.layer = layer;
    o.number = number;
    o.stateFlags = 8;  // Movable only
    return o;
}

// Each header form is followed by the same two-object document, written in the form's own
// encoding. LoadLayout must find both objects and report the format through its out-parameter:
// bitness, ANSI or wide strings, the file version and the settings version. The "Version" and bare
// 0x1A forms write no settings block, so they have no settings version.
TEST_F(LoadLayoutTest, EveryHeaderFormReadsItsDocument) {
    struct TCase {
        const char* name;
        std::function<void(tk3dw::TLayoutWriter&)> header;
        // This is the {32-bit, ANSI} encoding that WriteDocument uses, and it must agree with the
        // expected format; e.g. version 608 writes wide strings, while 604 writes ANSI.
        tk3dw::WFormat format;
        TLayoutFormat expected;
    };
    const auto settings = [](tk3dw::TLayoutWriter& w) {
        tk3dw::WriteCurrentSettings(w, tk3dw::DefaultRecord());
    };
    const TCase cases[] = {
        {"608",
         [&](tk3dw::TLayoutWriter& w) {
             tk3dw::WriteVersionedHeader(w, 608);
             settings(w);
         },
         {true, false},
         {true, false, 608, 0xABD1}},
        {"604",
         [&](tk3dw::TLayoutWriter& w) {
             tk3dw::WriteVersionedHeader(w, 604, "Ver..327");
             settings(w);
         },
         {true, true},
         {true, true, 604, 0xABD1}},
        {"SWVer323",
         [&](tk3dw::TLayoutWriter& w) {
             tk3dw::WriteSignature(w, "SWVer323");
             tk3dw::WriteOldSettings(w, 0xABCE, tk3dw::OldRecord());
         },
         {true, true},
         {true, true, std::nullopt, 0xABCE}},
        {"Version",
         [](tk3dw::TLayoutWriter& w) { tk3dw::WriteSignature(w, "Version3"); },
         {false, true},
         {false, true, std::nullopt, std::nullopt}},
        {"1A",
         [](tk3dw::TLayoutWriter& w) { w.Byte(0x1A); },
         {false, false},
         {false, false, std::nullopt, std::nullopt}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        tk3dw::TLayoutWriter w;
        c.header(w);
        tk3dw::WDocument doc;
        doc.objects = {tk3dw::RailObjectWriter(Object(0, 2)), tk3dw::RailObjectWriter(Object(1, 3))};
        tk3dw::WriteDocument(w, doc, c.format);
        TLayoutFormat format;
        // Each case writes a fresh file, overwriting the previous layout.tkl.
        const std::unique_ptr<TRailList> list = LoadLayout(File(w.bytes), &format);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->Count(), 2);
        EXPECT_EQ(format.is32Bit, c.expected.is32Bit);
        EXPECT_EQ(format.isAnsi, c.expected.isAnsi);
        EXPECT_EQ(format.fileVersion, c.expected.fileVersion);
        EXPECT_EQ(format.settingsVersion, c.expected.settingsVersion);
    }
}

// The main list holds two rail objects with a null frame between them, and the catenary list holds
// one wire. ForEachObject must meet exactly the three real objects of both lists, and each must
// come out visible and marked whatever layer it lies on.
TEST_F(LoadLayoutTest, EveryObjectOfBothListsIsVisibleAndMarked) {
    tk3dw::WDocument doc;
    const tk3dw::WObjectWriter empty = [](tk3dw::TLayoutWriter& w, const tk3dw::WFormat&) { w.NullFrame(); };
    doc.objects = {tk3dw::RailObjectWriter(Object(0, 2)), empty, tk3dw::RailObjectWriter(Object(300, 3))};
    tk3dw::WWire wire;
    wire.layer = 77;
    wire.number = 4;
    doc.catenary = {tk3dw::WireWriter(wire)};
    const std::unique_ptr<TRailList> list = LoadLayout(File(tk3dw::LayoutFile(doc)));
    int seen = 0;
    list->ForEachObject([&](TBasicRailObject& obj) {
        ++seen;
        EXPECT_EQ(obj.StateFlags & (sfVisible | sfMarked), sfVisible | sfMarked);
    });
    EXPECT_EQ(seen, 3);
}

// For a 16-bit file, LoadLayout reads the height font from the machine registry store under the
// test's config root, so the stored dword 0x21 must arrive as lfHeight 0x21. ShowTies and layer
// name 4 are set beforehand to show that the load leaves them as they were.
TEST_F(LoadLayoutTest, SixteenBitFilesTakeFontsFromThePlannerSettings) {
    const std::filesystem::path machine = fDir / "config/machine/registry.ini";
    std::filesystem::create_directories(machine.parent_path());
    std::ofstream(machine) << "[Software\\Kestrow\\Trakona\\11.0\\Settings\\Fonts\\HeightFont]\n"
                              "\"Height\"=dword:00000021\n";
    GlobalSettings.SetShowTies(true);
    LayerNames[4] = "bleibt";
    tk3dw::WDocument doc;
    const std::unique_ptr<TRailList> list = LoadLayout(File(tk3dw::LayoutFile(doc, {false, false})));
    EXPECT_EQ(GlobalSettings.HeightFont().lfHeight, 0x21);
    EXPECT_TRUE(GlobalSettings.ShowTies());  // no block: the record keeps its values
    EXPECT_EQ(LayerNames[4], "bleibt");
}

TEST_F(LoadLayoutTest, Failures) {
    const std::string path = (fDir / "layout.tkl").string();
    // One message covers every refused header, with the path inside it exactly as passed to
    // LoadLayout.
    const std::string invalid = "Datei " + path + " ist ungültig oder paßt nicht zu dieser Programmversion!";
    {
        tk3dw::TLayoutWriter w;
        tk3dw::WriteSignature(w, "Ver..330");
        ExpectError<EInvalidFile>(w.bytes, invalid);
    }
    {
        tk3dw::TLayoutWriter w;
        tk3dw::WriteVersionedHeader(w, 609);
        ExpectError<EInvalidFile>(w.bytes, invalid);
    }
    ExpectError<EInvalidFile>({}, invalid);
    // After a valid 608 header and settings, the next frame must hold the document's list. An ID
    // of -1, or a rail collection with an empty header, is refused as an invalid cast.
    for (int16_t classId : {int16_t(-1), tk3dw::ids::RailCollection}) {
        SCOPED_TRACE(classId);
        tk3dw::TLayoutWriter w;
        tk3dw::WriteVersionedHeader(w, 608);
        tk3dw::WriteCurrentSettings(w, tk3dw::DefaultRecord());
        const size_t frame = w.BeginFrame(classId);
        if (classId != -1) {
            tk3dw::WriteCollectionHeader(w, 0);
            w.EndFrame(frame);
        }
        ExpectError<EInvalidCast>(w.bytes, "Ungültige Typumwandlung");
    }
    {
        std::vector<uint8_t> cut = tk3dw::LayoutFile({});
        // Dropping the last three bytes of a valid empty document makes the loader run out of
        // data, which must surface as the stream's read error rather than as an invalid file.
        cut.resize(cut.size() - 3);
        ExpectError<EReadError>(cut, "Stream-Lesefehler");
    }
    // A path that does not exist gives EFileOpenError, with that path in its message.
    try {
        LoadLayout((fDir / "missing.tkl").string());
        ADD_FAILURE() << "no error";
    } catch (const EFileOpenError& e) {
        EXPECT_EQ(e.what(), "Datei " + (fDir / "missing.tkl").string() + " kann nicht geöffnet werden");
    }
}

// LoadLayoutFromMemory puts the name it is given where a path would go. A single byte is refused,
// as in the one-byte case of the header table.
TEST(LoadLayoutFromMemory, NamesTheFileInTheMessage) {
    try {
        LoadLayoutFromMemory({'x'}, "speicher.tkl");
        FAIL() << "no error";
    } catch (const EInvalidFile& e) {
        EXPECT_STREQ(e.what(), "Datei speicher.tkl ist ungültig oder paßt nicht zu dieser Programmversion!");
    }
}

}  // namespace
}  // namespace tk3d
