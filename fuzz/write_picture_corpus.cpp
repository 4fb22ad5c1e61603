// Writes the seed corpora of the picture fuzzers: the sample bitmaps and
// metafiles of the tests, one file each, into the two folders named on the
// command line.
#include <cstdio>
#include <fstream>
#include <string>

#include "PictureLayouts.h"

namespace {

bool WriteAll(const std::vector<tk3dw::WNamedBytes>& files, const std::string& folder, const char* suffix) {
    for (const tk3dw::WNamedBytes& f : files) {
        const std::string path = folder + "/" + f.name + suffix;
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
    return WriteAll(tk3dw::SampleBitmaps(), argv[1], ".bmp") &&
                   WriteAll(tk3dw::SampleMetafiles(), argv[2], ".emf")
               ? 0
               : 1;
}
