/*
 * Registers every flex class shown with the stream class registry under a class number and its
 * class name, one call per class.
 */
#include "flex/FlexClasses.h"

#include "flex/FixedFlex.h"
#include "flex/FlexGleis.h"
#include "flex/Uebog.h"
#include "flex/Wendel.h"
#include "layoutfile/ClassRegistry.h"

namespace tk3d {

// TRadiusFlex has no entry of its own; TFlexGleis::Load reads its section through
// TRadiusFlex::Load.
void RegisterFlexClasses() {
    RegisterStreamClass<TFlexGleis>(10017, "TFlexGleis");
    RegisterStreamClass<TWendel>(10020, "TWendel");
    RegisterStreamClass<TVorbildUeBog>(10025, "TVorbildUeBog");
    RegisterStreamClass<TFlexBogen>(10026, "TFlexBogen");
    RegisterStreamClass<TFlexGerade>(10030, "TFlexGerade");
    RegisterStreamClass<TFixedFlex>(10033, "TFixedFlex");
    RegisterStreamClass<TFlexParallele>(10034, "TFlexParallele");
    RegisterStreamClass<TCustomFlex>(10038, "TCustomFlex");
}

}  // namespace tk3d
