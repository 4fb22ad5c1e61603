/*
 * Collects the layers the main list's objects are on and gives each layer the name shown for it.
 */
#include "layoutfile/UsedLayers.h"

#include <cstdio>

#include "layoutfile/GlobalState.h"
#include "layoutfile/RailList.h"

namespace tk3d {

TLayerSet UsedLayers(const TRailList& document) {
    TLayerSet used;
    document.ForEach([&](const TBasicRailObject& object) { used.Add(object.Layer); });
    return used;
}

std::string LayerShownName(int layer) {
    if (layer >= 0 && size_t(layer) < LayerNames.size() && !LayerNames[size_t(layer)].empty())
        return LayerNames[size_t(layer)];
    char number[16];
    // Precision 3 pads the number to at least three digits: 7 gives "007" and 1234 stays "1234".
    std::snprintf(number, sizeof number, "%.3d", layer);
    return number;
}

}  // namespace tk3d
