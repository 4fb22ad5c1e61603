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

// A document with pictures of every class, version layout and stored form.
WDocument PictureDocument(const WFormat& f = {});
// Layout files of it: the current wide form and the 16-bit one.
std::vector<WNamedLayout> PictureLayouts();

}  // namespace tk3dw
