// Writes the seed corpora of the picture fuzzers: the sample bitmaps and
// metafiles of the tests and the generator's pictures, one file each, into
// the two folders named on the command line.
#include <cstdio>
#include <fstream>
#include <string>

#include "PictureLayouts.h"

namespace {

bool WriteAll(const std::vector<tk3dw::WNamedBytes>& files, const std::string& folder) {
    for (const tk3dw::WNamedBytes& f : files) {
        const std::string path = folder + "/" + f.name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(f.bytes.data()), std::streamsize(f.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s BITMAP_FOLDER METAFILE_FOLDER\n", argv[0]);
        return 2;
    }
    std::vector<tk3dw::WNamedBytes> bitmaps = tk3dw::SampleBitmaps(), metafiles = tk3dw::SampleMetafiles();
    bitmaps.push_back({"landscape", tk3dw::LandscapeBitmap(60, 40)});
    metafiles.push_back({"emf-station-plan", tk3dw::StationPlanMetafile()});
    metafiles.push_back({"wmf-sign", tk3dw::SignMetafile()});
    return WriteAll(bitmaps, argv[1]) && WriteAll(metafiles, argv[2]) ? 0 : 1;
}
