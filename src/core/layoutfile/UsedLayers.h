// The layers a layout's objects are on, and the names the layer choice
// shows for them; shared by the desktop's dialog and the page.
#pragma once
#include <string>

#include "layoutfile/LayerSet.h"

namespace tk3d {

class TRailList;

// The layers 0..255 some object of the main list is on (the catenary list is
// not searched).
TLayerSet UsedLayers(const TRailList& document);

// The layer's name from LayerNames, or its number with three digits ("007").
std::string LayerShownName(int layer);

}  // namespace tk3d
