// The one list of every class the reader knows, with its class ID. A class
// that is not listed here makes a file fail with "Unbekannter Objekttyp!".
#include <mutex>

#include "flex/FlexClasses.h"
#include "catenary/RegisterCatenary.h"
#include "drawables/RegisterDrawables.h"
#include "drawables/Pictures.h"
#include "landscape/FillAreas.h"
#include "layoutfile/ClassRegistry.h"
#include "layoutfile/Collections.h"
#include "layoutfile/RailList.h"
#include "obj3d/PrimitiveClasses.h"
#include "objects/Labels.h"
#include "objects/RailObject.h"
#include "tracks/ConnectionPoints.h"
#include "tracks/FillPoints.h"
#include "tracks/Lines.h"
#include "tracks/Module.h"
#include "tracks/RailLines.h"
#include "tracks/Schiene.h"
#include "tracks/Turntables.h"

namespace tk3d {

// Registers every class with its ID once per process, however often and from however many threads
// this is called. std::call_once runs the list for the first caller and makes every other caller
// wait until it has finished.
void RegisterAllStreamClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        // A frame's class ID is looked up through EntryOf, which takes an int16_t, so every ID
        // here stays within 16 bits (at most 32767).
        RegisterStreamClass<TRailCollection>(50, "TRailCollection");
        RegisterStreamClass<TAnschlussPunkt>(10001, "TAnschlussPunkt");
        RegisterStreamClass<TAnschlussColl>(10002, "TAnschlussColl");
        RegisterStreamClass<TGeradeLinie>(10003, "TGeradeLinie");
        RegisterStreamClass<TBogenLinie>(10004, "TBogenLinie");
        RegisterStreamClass<TRailObject>(10006, "TRailObject");
        RegisterStreamClass<TSchiene>(10007, "TSchiene");
        RegisterStreamClass<TTKObjectList>(10008, "TTKObjectList");
        RegisterStreamClass<TGeradeSchienenLinie>(10009, "TGeradeSchienenLinie");
        RegisterStreamClass<TBogenSchienenLinie>(10010, "TBogenSchienenLinie");
        RegisterStreamClass<TFuellColl>(10011, "TFuellColl");
        RegisterStreamClass<TFuellPunkt>(10012, "TFuellPunkt");
        RegisterStreamClass<TKreisLinie>(10013, "TKreisLinie");
        RegisterStreamClass<TBeschriftung>(10014, "TBeschriftung");
        RegisterStreamClass<TFuellPolygon>(10022, "TFuellPolygon");
        RegisterStreamClass<TNoFreeCollection>(10023, "TNoFreeCollection");
        RegisterStreamClass<TFuellKreis>(10024, "TFuellKreis");
        RegisterStreamClass<TOLERailObject>(10027, "TOLERailObject");
        RegisterStreamClass<TBitmapRailObject>(10028, "TBitmapRailObject");
        RegisterStreamClass<TMetafileRailObject>(10029, "TMetafileRailObject");
        RegisterStreamClass<TRampe>(10032, "TRampe");
        RegisterStreamClass<TTrackState>(10037, "TTrackState");
        RegisterStreamClass<TTurntable>(10039, "TTurntable");
        RegisterStreamClass<TPlatform>(10040, "TPlatform");
        RegisterStreamClass<TRailModule>(10049, "TRailModule");
        RegisterStreamClass<TRailList>(11000, "TRailList");
        RegisterStreamClass<TStateList>(11002, "TStateList");
        RegisterStreamClass<TLineList>(11003, "TLineList");
        // These groups register their classes inside the same call_once, after the ones listed
        // above. They too are therefore in place before any caller of this function goes on.
        RegisterFlexClasses();
        RegisterPrimitiveClasses();
        RegisterCatenaryClasses();
        RegisterDrawableClasses();
    });
}

}  // namespace tk3d
