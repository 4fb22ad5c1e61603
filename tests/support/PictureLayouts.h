// Small pictures of every stored form (bitmap files of each header, depth
// and compression; enhanced and placeable metafiles drawing the records
// plans use) and documents holding them: fixtures of the tests, seeds of
// the fuzz targets and pictures of the generator.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "RepresentativeLayouts.h"
#include "WriteObjects.h"

namespace tk3dw {

struct WNamedBytes {
    std::string name;
    std::vector<uint8_t> bytes;
};

std::vector<WNamedBytes> SampleBitmaps();
std::vector<WNamedBytes> SampleMetafiles();

// Pictures as a plan would hold them, larger than the samples: a landscape
// of width x height pixels (8 bits, run-length rows), the site plan of a
// station as an enhanced metafile (every kind of record the player knows,
// with texts) and a platform sign as a placeable metafile.
std::vector<uint8_t> LandscapeBitmap(int32_t width, int32_t height);
std::vector<uint8_t> StationPlanMetafile();
std::vector<uint8_t> SignMetafile();

// A document with pictures of every class, version layout and stored form.
WDocument PictureDocument(const WFormat& f = {});
// Layout files of it: the current wide form and the 16-bit one.
std::vector<WNamedLayout> PictureLayouts();

}  // namespace tk3dw
