/*
 * Registers masts, plain wires and crossings with the stream class registry, each under a numeric
 * code and its name.
 */
#include "catenary/RegisterCatenary.h"

#include "catenary/Catenary.h"
#include "layoutfile/ClassRegistry.h"

namespace tk3d {

void RegisterCatenaryClasses() {
    RegisterStreamClass<TMast>(10046, "TMast");
    RegisterStreamClass<TOHW>(10047, "TOHW");
    RegisterStreamClass<TOHWCrossing>(10048, "TOHWCrossing");
}

}  // namespace tk3d
