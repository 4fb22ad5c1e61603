/*
 * Maps a logical font to one of the Liberation TrueType files in a given folder. FamilyOf
 * lower-cases the face name and looks it up in a fixed alias table, falling back to the sans
 * family. ResolveBundledFont picks Regular, Bold, Italic or BoldItalic from the weight and the
 * italic flag, then builds the path folder/Family-Style.ttf from the two.
 */
#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "platform/FontFiles.h"

namespace tk3d {
namespace {

enum class TFamily { Sans, SansNarrow, Serif, Mono };

struct TAlias {
    std::string_view Name;  // lower case
    TFamily Family;
};

// fontconfig's metric aliases and the faces its Latin rules class as serif
// or monospace; the names are compared in lower case.
constexpr std::array kAliases{
    TAlias{"arial narrow", TFamily::SansNarrow},   TAlias{"helvetica narrow", TFamily::SansNarrow},
    TAlias{"liberation sans narrow", TFamily::SansNarrow},
    TAlias{"times new roman", TFamily::Serif},     TAlias{"times", TFamily::Serif},
    TAlias{"tinos", TFamily::Serif},               TAlias{"liberation serif", TFamily::Serif},
    TAlias{"nimbus roman", TFamily::Serif},        TAlias{"thorndale", TFamily::Serif},
    TAlias{"serif", TFamily::Serif},               TAlias{"georgia", TFamily::Serif},
    TAlias{"garamond", TFamily::Serif},            TAlias{"cambria", TFamily::Serif},
    TAlias{"ms serif", TFamily::Serif},            TAlias{"book antiqua", TFamily::Serif},
    TAlias{"palatino linotype", TFamily::Serif},   TAlias{"century schoolbook", TFamily::Serif},
    TAlias{"courier new", TFamily::Mono},          TAlias{"courier", TFamily::Mono},
    TAlias{"cousine", TFamily::Mono},              TAlias{"liberation mono", TFamily::Mono},
    TAlias{"nimbus mono ps", TFamily::Mono},       TAlias{"cumberland", TFamily::Mono},
    TAlias{"monospace", TFamily::Mono},            TAlias{"consolas", TFamily::Mono},
    TAlias{"lucida console", TFamily::Mono},       TAlias{"fixedsys", TFamily::Mono},
};

// Only whole names match, so "Arial", an empty name and any unlisted face all fall back to Sans.
TFamily FamilyOf(const std::string& face) {
    std::string lower = face;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const TAlias& a : kAliases)
        if (lower == a.Name) return a.Family;
    return TFamily::Sans;
}

}  // namespace

TFontFile ResolveBundledFont(const TLogFontW& font, const std::string& folder) {
    // This array is indexed by int(TFamily), so the names must stay in the order of the enum.
    static constexpr std::string_view kNames[] = {"LiberationSans", "LiberationSansNarrow", "LiberationSerif",
                                                  "LiberationMono"};
    // 0 is "don't care" in a logical font. fontconfig takes the nearer of
    // Regular (400) and Bold (700) on its own weight scale, where 550 lies
    // half-way.
    const int weight = font.lfWeight > 0 ? std::min(font.lfWeight, 1000) : 400;
    // A weight of 600 gives Bold, while 500 and the default 400 give Regular; weights above 1000
    // count as 1000.
    const bool bold = weight > 550;
    const bool italic = font.lfItalic != 0;
    const char* style = bold ? (italic ? "BoldItalic" : "Bold") : (italic ? "Italic" : "Regular");
    TFontFile out;
    // For example, an italic "Courier New" face in folder f gives f/LiberationMono-Italic.ttf.
    out.Path = folder + "/" + std::string(kNames[int(FamilyOf(FaceName(font)))]) + "-" + style + ".ttf";
    return out;
}

}  // namespace tk3d
