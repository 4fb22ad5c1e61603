// Small files with texts, dimensions, drawing objects, shapes, rulers,
// masts and wires in every stored layout. The hostile-input sweeps cut and
// overwrite them; they seed the fuzzer.
#pragma once
#include <vector>

#include "RepresentativeLayouts.h"
#include "WriteDrawables.h"

namespace tk3dw {

// The drawing objects of a document: one of every class (current layouts).
WDocument DrawablesDocument();
// Masts along a line with wires between them, a crossing, and the document
// that holds them. Wire i joins mast i and mast i + 1; the crossing joins
// the second attachment points of masts 0 and 2 and of masts 1 and 3.
WDocument CatenaryDocument();

std::vector<WNamedLayout> DrawableSeedLayouts();

}  // namespace tk3dw
