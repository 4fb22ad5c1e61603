// The article models of the demo layout, placed beside its tracks.
#pragma once
#include <vector>

#include "WriteObjects.h"

namespace tk3d::gen {

std::vector<tk3dw::WObjectWriter> DemoArticles();

}  // namespace tk3d::gen
