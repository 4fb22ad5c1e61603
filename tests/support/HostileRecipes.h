// Small files that once made the reader do work or keep memory out of all
// proportion to their size: frames whose contents run past their ends,
// documents nested where a collection's items belong, many font keys in
// descending order, many objects linked and docked to one hub. The tests
// load them, and the fuzzer starts from them.
#pragma once
#include <cstdint>
#include <vector>

#include "RepresentativeLayouts.h"

namespace tk3dw {

// A track piece whose state list holds `states` frames of 22 bytes, each
// declaring its end at 22 bytes while its line count reaches to the end of
// the file.
std::vector<uint8_t> OverlappingStateFrames(int states);

// `objects` placeable objects, each with 256 label frames of 12 bytes whose
// text lengths run on past the document to one of 256 label records of
// distinct kinds stored after it.
std::vector<uint8_t> LabelsRunningPastTheirFrames(int objects);

// A document of `objects` slots (long enough to be read on several
// threads), empty but for a few objects at both ends, in which the second
// and the last but one store an old document where their fill areas belong.
std::vector<uint8_t> DocumentsInFillAreas(int objects);

// A document with a font table of `fonts` entries whose keys descend.
std::vector<uint8_t> DescendingFontKeys(int fonts);

// A hub object and `spokes` objects, each linked and docked to it.
std::vector<uint8_t> HubWithLinkedObjects(int spokes);

// The recipes at seed size, named for files.
std::vector<WNamedLayout> HostileRecipeLayouts();

}  // namespace tk3dw
