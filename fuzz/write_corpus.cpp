// Writes the seed corpus of the layout fuzzer: the representative layouts,
// the track seeds and the hostile recipes of the tests, one file each, into
// the folder named on the command line.
#include <cstdio>
#include <fstream>
#include <string>

#include "FlexLayout.h"
#include "ArticleLayout.h"
#include "DrawableLayouts.h"
#include "HostileRecipes.h"
#include "PictureLayouts.h"
#include "RepresentativeLayouts.h"
#include "TrackLayout.h"
#include "WriteModules.h"

// Exits with 2 on wrong usage, with 1 at the first file that cannot be written (the files written
// before it stay), and with 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    // Appends every seed group after the representative layouts. Two layouts with the same name
    // share one path, and the later one overwrites the earlier file, because each stream truncates
    // what it opens.
    std::vector<tk3dw::WNamedLayout> layouts = tk3dw::RepresentativeLayouts();
    for (tk3dw::WNamedLayout& layout : tk3dw::TrackSeedLayouts()) layouts.push_back(std::move(layout));
    for (tk3dw::WNamedLayout& layout : tk3dw::FlexSeedLayouts()) layouts.push_back(std::move(layout));
    for (tk3dw::WNamedLayout& layout : tk3dw::ModuleSeedLayouts()) layouts.push_back(std::move(layout));
    for (tk3dw::WNamedLayout& layout : tk3dw::HostileRecipeLayouts()) layouts.push_back(std::move(layout));
    for (tk3dw::WNamedLayout& layout : tk3dw::ArticleSeedLayouts()) layouts.push_back(std::move(layout));
    for (tk3dw::WNamedLayout& layout : tk3dw::DrawableSeedLayouts()) layouts.push_back(std::move(layout));
    for (tk3dw::WNamedLayout& layout : tk3dw::PictureLayouts()) layouts.push_back(std::move(layout));
    for (const tk3dw::WNamedLayout& layout : layouts) {
        // The folder is used as given and must already exist. If it does not, opening fails and
        // the check below reports it.
        const std::string path = std::string(argv[1]) + "/" + layout.name + ".tkl";
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(layout.bytes.data()), std::streamsize(layout.bytes.size()));
        // Checked after the write, so both a failed open and a failed write are caught here.
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
