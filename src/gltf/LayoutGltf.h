// A whole layout as a glTF model, with the layers and display switches that
// are set, drawn at one pixel per millimetre (line widths and text sizes
// have no glTF form).
#pragma once
#include <tiny_gltf.h>

#include <string>
#include <vector>

namespace tk3d {

class TRailList;

struct TLayoutGltf {
    tinygltf::Model Model;
    // The scene's memory limit and polygons not filled, one line each.
    std::vector<std::string> Warnings;
};

TLayoutGltf BuildLayoutGltf(TRailList& document, const std::string& layoutName, bool landscape);

}  // namespace tk3d
