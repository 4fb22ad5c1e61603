// tk3d-cli info on fixture files: the JSON on stdout for every header form
// and settings layout, the reader's messages on stderr with exit code 1.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "MiniJson.h"
#include "RunTool.h"
#include "WriteObjects.h"
#include "WriteTracks.h"
#include "WriteSettings.h"

namespace {

namespace fs = std::filesystem;
using tk3dtest::JValue;
using tk3dw::TLayoutWriter;

using tk3dtest::ReadFile;
using tk3dtest::TRun;

// Each test gets a fresh temporary folder for its layout file and for the tool's settings. SetUp
// fails the test if no folder could be made.
class CliInfo : public testing::Test {
protected:
    void SetUp() override {
        fDir = fTemp.Path();
        ASSERT_FALSE(fDir.empty());
    }

    // Writes the bytes under the given name, replacing an earlier file of the same name, and
    // returns the full path; info echoes this path back as "file".
    std::string Write(const std::vector<uint8_t>& bytes, const std::string& name = "layout.tkl") {
        const fs::path p = fDir / name;
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        return p.string();
    }

    // Runs the tool with the planner's settings pointed into the test folder.
    TRun Run(const std::vector<std::string>& args) { return tk3dtest::RunTool(TK3D_CLI_PATH, args, fDir); }

    // A successful run must exit with 0 and print nothing on stderr, and its stdout is parsed as
    // JSON.
    JValue Info(const std::vector<uint8_t>& bytes) {
        const TRun r = Run({"info", Write(bytes)});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        return tk3dtest::ParseJson(r.out);
    }

    // For a refusal, stderr must hold exactly the reader's message plus one newline, and stdout
    // must hold nothing.
    void ExpectFailure(const std::vector<uint8_t>& bytes, const std::string& message) {
        const TRun r = Run({"info", Write(bytes)});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, message + "\n");
        EXPECT_EQ(r.out, "");
    }

    tk3dtest::TTempDir fTemp;
    fs::path fDir;
};

// Objects numbered 2 and 3, each with one line from (0, 0) to (100, 50). Every header form must
// still find both of them.
tk3dw::WDocument TwoObjects() {
    tk3dw::WDocument doc;
    for (int n : {2, 3}) {
        tk3dw::WRailObject o;
        o.number = n;
        o.lines = {{.x1 = 0, .y1 = 0, .x2 = 100, .y2 = 50}};
        doc.objects.push_back(tk3dw::RailObjectWriter(o));
    }
    return doc;
}

// In each case, front writes a header and settings, then the same two objects follow in the given
// format. The expected is32 and isAnsi match the format pair that was written, and a version that
// a header form lacks must come out as JSON null.
TEST_F(CliInfo, EveryHeaderForm) {
    struct TCase {
        const char* name;
        std::function<void(TLayoutWriter&)> front;
        tk3dw::WFormat format;
        bool is32, isAnsi;
        std::optional<int> fileVersion, settingsVersion;
    };
    // Current settings are reported as version 0xABD1 in these cases, while the old layout reports
    // the version it was written with, 0xABCD.
    const auto current = [](TLayoutWriter& w) { tk3dw::WriteCurrentSettings(w, tk3dw::DefaultRecord()); };
    const auto old = [](TLayoutWriter& w) { tk3dw::WriteOldSettings(w, 0xABCD, tk3dw::OldRecord()); };
    // The early signatures carry no file version, only the old settings block after the signature.
    const auto early = [&](const char* sig) {
        return [=](TLayoutWriter& w) {
            tk3dw::WriteSignature(w, sig);
            old(w);
        };
    };
    // Version 608 reads as not ANSI and 607 as ANSI. "Version3", "Ver....4" and the single 0x1A
    // byte carry no settings and read as 16-bit.
    const TCase cases[] = {
        {"Ver..329 608",
         [&](TLayoutWriter& w) {
             tk3dw::WriteVersionedHeader(w, 608);
             current(w);
         },
         {true, false},
         true,
         false,
         608,
         0xABD1},
        {"Ver..329 607",
         [&](TLayoutWriter& w) {
             tk3dw::WriteVersionedHeader(w, 607);
             current(w);
         },
         {true, true},
         true,
         true,
         607,
         0xABD1},
        {"Ver..327 600",
         [&](TLayoutWriter& w) {
             tk3dw::WriteVersionedHeader(w, 600, "Ver..327");
             current(w);
         },
         {true, true},
         true,
         true,
         600,
         0xABD1},
        {"Ver..321", early("Ver..321"), {true, true}, true, true, {}, 0xABCD},
        {"Ver..323", early("Ver..323"), {true, true}, true, true, {}, 0xABCD},
        {"Ver..325", early("Ver..325"), {true, true}, true, true, {}, 0xABCD},
        {"SWVer321", early("SWVer321"), {true, true}, true, true, {}, 0xABCD},
        {"SWVer323", early("SWVer323"), {true, true}, true, true, {}, 0xABCD},
        {"SWVer325", early("SWVer325"), {true, true}, true, true, {}, 0xABCD},
        {"Version",
         [](TLayoutWriter& w) { tk3dw::WriteSignature(w, "Version3"); },
         {false, true},
         false,
         true,
         {},
         {}},
        {"Ver....",
         [](TLayoutWriter& w) { tk3dw::WriteSignature(w, "Ver....4"); },
         {false, true},
         false,
         true,
         {},
         {}},
        {"0x1A", [](TLayoutWriter& w) { w.Byte(0x1A); }, {false, false}, false, false, {}, {}},
    };
    // Every case rewrites layout.tkl in the same folder, so the reported path is the same for all
    // of them.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TLayoutWriter w;
        c.front(w);
        tk3dw::WriteDocument(w, TwoObjects(), c.format);
        const JValue info = Info(w.bytes);
        EXPECT_EQ(info["file"].Str(), (fDir / "layout.tkl").string());
        const JValue& f = info["format"];
        EXPECT_EQ(f["is32Bit"].Bool(), c.is32);
        EXPECT_EQ(f["isAnsi"].Bool(), c.isAnsi);
        // A version is compared only where the case names one; otherwise the key must hold null
        // rather than a number.
        if (c.fileVersion)
            EXPECT_EQ(f["fileVersion"].Num(), *c.fileVersion);
        else
            EXPECT_TRUE(f["fileVersion"].IsNull());
        if (c.settingsVersion)
            EXPECT_EQ(f["settingsVersion"].Num(), *c.settingsVersion);
        else
            EXPECT_TRUE(f["settingsVersion"].IsNull());
        EXPECT_EQ(info["document"]["objects"].Num(), 2);
    }
}

// Sets record fields at fixed offsets and writes two layer names and one layer-data entry. The
// JSON must give back each field under its name.
TEST_F(CliInfo, SettingsLayerNamesAndLayerData) {
    tk3dw::WRecord r = tk3dw::DefaultRecord();
    r.Byte(504, 1);
    r.Byte(0, 1);
    r.Int(12, 2500);
    r.Int(821, 33);
    r.Int(650, 0x00112233);
    r.Layers(52, {0, 3, 255});
    r.Layers(825, {3});
    tk3dw::WFont font;
    font.height = -30;
    font.weight = 700;
    font.bytes[0] = 1;
    font.face = "Times New Roman";
    r.FontW(665, font);
    r.Pen(513, tk3dw::WPen{2, 4, 0x0000FF});
    TLayoutWriter w;
    tk3dw::WriteVersionedHeader(w, 608);
    tk3dw::WriteCurrentSettings(w, r, {{7, "Brücke \"Süd\""}, {255, "Ende"}},
                                {{.version = 1,
                                  .layer = 7,
                                  .lineColor = 0xFF,
                                  .lineWidth = 2,
                                  .fillColor = 0xEE,
                                  .doFill = true,
                                  .height = 12.5}});
    tk3dw::WriteDocument(w, TwoObjects());
    const JValue info = Info(w.bytes);

    const JValue& s = info["settings"];
    // There are 34 keys in all. PrintScale, the ArtNrFont face and tieColor are not written above,
    // so their values come from the default record or from the reader.
    EXPECT_EQ(s.Size(), 34u);  // every field the viewer reads
    EXPECT_TRUE(s["ShowTies"].Bool());
    EXPECT_TRUE(s["InchUnits"].Bool());
    EXPECT_TRUE(s["ShowCatenary"].Bool());
    EXPECT_EQ(s["BoardWidth"].Num(), 2500);
    EXPECT_EQ(s["OverlapY"].Num(), 33);
    EXPECT_EQ(s["PrintScale"].Num(), 10);
    EXPECT_EQ(s["TextInElementsColor"].Num(), 0x00112233);
    EXPECT_EQ(s["VisibleLayers"].Ints(), (std::vector<int>{0, 3, 255}));
    EXPECT_EQ(s["ActiveLayers"].Ints(), (std::vector<int>{3}));
    const JValue& f = s["ParamLabelFont"];
    EXPECT_EQ(f["face"].Str(), "Times New Roman");
    EXPECT_EQ(f["height"].Num(), -30);
    EXPECT_EQ(f["weight"].Num(), 700);
    // Setting the first of the font's flag bytes is what makes italic read as true.
    EXPECT_TRUE(f["italic"].Bool());
    EXPECT_EQ(s["ArtNrFont"]["face"].Str(), "Arial");
    EXPECT_EQ(s["ClearancePen"]["style"].Num(), 2);
    EXPECT_EQ(s["ClearancePen"]["width"].Num(), 4);
    EXPECT_EQ(s["ClearancePen"]["color"].Num(), 0x0000FF);

    const JValue& names = info["layerNames"];
    EXPECT_EQ(names.Size(), 2u);
    // A name with umlauts and quotes must survive JSON escaping unchanged. Layer names are keyed
    // by the layer number as a string.
    EXPECT_EQ(names["7"].Str(), "Brücke \"Süd\"");
    EXPECT_EQ(names["255"].Str(), "Ende");

    ASSERT_EQ(info["layerData"].Size(), 1u);
    const JValue& d = info["layerData"][0];
    EXPECT_EQ(d["layer"].Num(), 7);
    // The entry is written with version 1 and reported with version 3.
    EXPECT_EQ(d["version"].Num(), 3);
    EXPECT_EQ(d["lineColor"].Num(), 0xFF);
    EXPECT_EQ(d["lineWidth"].Num(), 2);
    EXPECT_EQ(d["fillColor"].Num(), 0xEE);
    EXPECT_TRUE(d["doFill"].Bool());
    EXPECT_EQ(d["height"].Num(), 12.5);
    EXPECT_EQ(d["tieColor"].Num(), 0x004080);
}

TEST_F(CliInfo, ASmallFileGetsASceneInProportionAndSaysWhenItWasCut) {
    // Curves of a hundred turns with ties: each asks for about 20 MB of
    // scene, so 200 of them in a few kilobytes would ask for gigabytes.
    tk3dw::WRecord r = tk3dw::DefaultRecord();
    r.Byte(504, 1);
    tk3dw::WDocument longCurves, twoObjects = TwoObjects();
    for (int i = 0; i < 200; ++i)
        longCurves.objects.push_back(tk3dw::TrackWriter(tk3dw::CurveTrack(1000, 200 * M_PI, {.x = 10.0 * i})));
    // The same settings go with both documents, and ShowTies must read true in each, so ties add
    // to the scene. Only the long curves must be marked truncated.
    for (const auto& [doc, cut] : {std::pair{longCurves, true}, std::pair{twoObjects, false}}) {
        TLayoutWriter w;
        tk3dw::WriteVersionedHeader(w, 608);
        tk3dw::WriteCurrentSettings(w, r);
        tk3dw::WriteDocument(w, doc);
        const JValue info = Info(w.bytes);
        EXPECT_TRUE(info["settings"]["ShowTies"].Bool());
        EXPECT_EQ(info["scene"]["truncated"].Bool(), cut);
        if (cut) {
            // The budget of 256 MB and 1 KB per file byte, checked between
            // primitives: the last one may pass it a little. Uploaded (faces
            // of one colour as positions, strips of indices), the scene
            // takes less than the compiler counts against the budget.
            const double budget = 256.0 * (1 << 20) + 1024.0 * double(w.bytes.size());
            // The upper bound allows up to 1 MB of overshoot by the last primitive. The lower
            // bound checks that the cut came near the budget, given that the uploaded form is
            // smaller than what is counted.
            EXPECT_LE(info["scene"]["vertexBytes"].Num(), budget + (1 << 20));
            EXPECT_GT(info["scene"]["vertexBytes"].Num(), budget / 4);
        }
    }
}

// A file of a single 0x1A byte holds no settings, so fonts come from the registry file under
// config/user in the tool's settings folder. The dword ffffffe0 is read as a signed value, -32.
TEST_F(CliInfo, SixteenBitFileShowsThePlannerFonts) {
    const fs::path user = fDir / "config/user/registry.ini";
    fs::create_directories(user.parent_path());
    std::ofstream(user) << "[Software\\Kestrow\\Trakona\\11.0\\Settings\\Fonts\\ArtNrFont]\n"
                           "\"FaceName\"=\"Liberation Serif\"\n\"Height\"=dword:ffffffe0\n";
    TLayoutWriter w;
    w.Byte(0x1A);
    tk3dw::WriteDocument(w, {}, {false, false});
    const JValue info = Info(w.bytes);
    EXPECT_EQ(info["settings"]["ArtNrFont"]["face"].Str(), "Liberation Serif");
    EXPECT_EQ(info["settings"]["ArtNrFont"]["height"].Num(), -32);
    // With no settings block, there are no layer names either.
    EXPECT_EQ(info["layerNames"].Size(), 0u);
}

// Four read failures exit with 1 and print only the message on stderr: an unknown header version,
// an unknown object type, a file cut in half, and a path that does not exist. A missing file
// argument is a usage error instead, with exit code 2.
TEST_F(CliInfo, FailuresGoToStderrWithExitCode1) {
    const std::string path = (fDir / "layout.tkl").string();
    {
        TLayoutWriter w;
        tk3dw::WriteVersionedHeader(w, 609);
        ExpectFailure(w.bytes, "Datei " + path + " ist ungültig oder paßt nicht zu dieser Programmversion!");
    }
    {
        TLayoutWriter w;
        tk3dw::WriteVersionedHeader(w, 608);
        tk3dw::WriteCurrentSettings(w, tk3dw::DefaultRecord());
        // A frame of type 12345 with eight zero bytes follows the current settings. The message
        // names the type in brackets.
        w.BeginFrame(12345);
        w.Zeros(8);
        ExpectFailure(w.bytes, "Unbekannter Objekttyp! [12345]");
    }
    {
        std::vector<uint8_t> cut = tk3dw::LayoutFile(TwoObjects());
        cut.resize(cut.size() / 2);
        ExpectFailure(cut, "Stream-Lesefehler");
    }
    const TRun missing = Run({"info", (fDir / "missing.tkl").string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "Datei " + (fDir / "missing.tkl").string() + " kann nicht geöffnet werden\n");

    const TRun usage = Run({"info"});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_EQ(usage.out, "");
}

}  // namespace
