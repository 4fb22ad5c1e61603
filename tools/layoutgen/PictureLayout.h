// Pictures on the plan: a layout with a picture of each kind (a bitmap, an
// enhanced metafile, a placeable metafile and an embedded document), and
// the picture the demo shows beside its oval.
#pragma once
#include <cstdint>
#include <vector>

#include "WriteObjects.h"

namespace tk3d::gen {

std::vector<uint8_t> PicturesLayoutFile();
// The site plan of the station, lying on the board inside the demo's oval.
std::vector<tk3dw::WObjectWriter> DemoPictures();

}  // namespace tk3d::gen
