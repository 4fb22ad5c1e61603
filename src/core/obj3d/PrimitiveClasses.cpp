/*
 * Registers the 3D primitive classes of library articles with the stream class registry, each
 * under a number and a name string.
 */
#include "obj3d/PrimitiveClasses.h"

#include "layoutfile/ClassRegistry.h"
#include "obj3d/CylinderMeshes.h"
#include "obj3d/Quadrics.h"
#include "obj3d/SphereMeshes.h"
#include "obj3d/T3DComplexPolygon.h"
#include "obj3d/T3DSquare.h"
#include "obj3d/T3DText.h"

namespace tk3d {

// Eighteen classes are registered, with numbers running consecutively in this list; each number
// and name appears once.
void RegisterPrimitiveClasses() {
    // T3DLinie is registered among the primitives because the quadric classes of Quadrics.h derive
    // from it.
    RegisterStreamClass<T3DLinie>(10051, "T3DLinie");
    RegisterStreamClass<T3DKugel>(10052, "T3DKugel");
    RegisterStreamClass<T3DKreis>(10053, "T3DKreis");
    RegisterStreamClass<T3DTeilkreis>(10054, "T3DTeilkreis");
    RegisterStreamClass<T3DZylinder>(10055, "T3DZylinder");
    RegisterStreamClass<T3DSquare>(10056, "T3DSquare");
    RegisterStreamClass<T3DEllipse>(10057, "T3DEllipse");
    RegisterStreamClass<T3DTeilEllipse>(10058, "T3DTeilEllipse");
    RegisterStreamClass<T3DEllipsoid>(10059, "T3DEllipsoid");
    RegisterStreamClass<T3DEllipticZylinder>(10060, "T3DEllipticZylinder");
    RegisterStreamClass<T3DComplexPolygon>(10061, "T3DComplexPolygon");
    RegisterStreamClass<T3DText>(10062, "T3DText");
    RegisterStreamClass<T3DTeilKugel>(10063, "T3DTeilKugel");
    RegisterStreamClass<T3DTeilZylinder>(10064, "T3DTeilZylinder");
    RegisterStreamClass<T3DBogenZylinder>(10065, "T3DBogenZylinder");
    RegisterStreamClass<T3DSchale>(10066, "T3DSchale");
    RegisterStreamClass<T3DRohrSegment>(10067, "T3DRohrSegment");
    RegisterStreamClass<T3DTeilEllipsoid>(10068, "T3DTeilEllipsoid");
}

}  // namespace tk3d
