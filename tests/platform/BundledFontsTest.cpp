// The browser's font choice among the bundled Liberation faces must be the
// one fontconfig makes on the desktop wherever fontconfig picks a
// Liberation face, so that labels keep their widths in both.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/FontFiles.h"

using namespace tk3d;

namespace {

// Builds a font with only the face, the weight and an italic flag of 1 or 0 set; all other fields
// are zero.
TLogFontW Font(const char* face, int weight, bool italic) {
    TLogFontW f{};
    SetFaceName(f, face);
    f.lfWeight = weight;
    f.lfItalic = italic ? 1 : 0;
    return f;
}

struct TCase {
    const char* Face;
    int Weight;
    bool Italic;
};

}  // namespace

// The cases cover aliases, a lowercase name, weight 0, weights between 400 and 700 and above 900,
// and the narrow face.
TEST(BundledFonts, ChoosesTheFaceFontconfigChooses) {
    const TCase cases[] = {
        {"Arial", 400, false},           {"Arial", 700, true},          {"arial", 0, false},
        {"Arial", 500, false},           {"Arial", 600, false},         {"Arial", 1000, false},
        {"Helvetica", 400, true},        {"Arial Narrow", 700, false},  {"Times New Roman", 400, false},
        {"Times New Roman", 800, true},  {"Times", 400, false},         {"Courier New", 400, true},
        {"Courier", 700, false},         {"Liberation Sans", 400, false},
    };
    for (const TCase& c : cases) {
        const TLogFontW font = Font(c.Face, c.Weight, c.Italic);
        const std::filesystem::path native = ResolveFontFile(font).Path;
        // A native choice outside a directory named liberation means the faces to compare against
        // are not installed, so the test is skipped.
        if (native.parent_path().filename() != "liberation") GTEST_SKIP() << "fonts-liberation is not installed";
        // The bundled choice is made from the same directory, so its path can equal the native one
        // exactly.
        const std::filesystem::path bundled = ResolveBundledFont(font, native.parent_path().string()).Path;
        EXPECT_EQ(bundled, native) << c.Face << ' ' << c.Weight << (c.Italic ? " italic" : "");
    }
}

// Faces that are not Liberation faces fall back to the serif, mono or sans file. An empty face
// name takes sans. The directory "/f" only prefixes the answer.
TEST(BundledFonts, OtherFacesTakeTheirClass) {
    const struct {
        const char* Face;
        const char* File;
    } cases[] = {{"Georgia", "/f/LiberationSerif-Regular.ttf"},
                 {"Consolas", "/f/LiberationMono-Regular.ttf"},
                 {"Tahoma", "/f/LiberationSans-Regular.ttf"},
                 {"", "/f/LiberationSans-Regular.ttf"}};
    for (const auto& c : cases)
        EXPECT_EQ(ResolveBundledFont(Font(c.Face, 400, false), "/f").Path, c.File) << c.Face;
}
