/*
 * Registers each drawable class with the stream number and name the loader uses to create it; the
 * numbers must match those stored in files.
 */
#include "drawables/RegisterDrawables.h"

#include "drawables/Draht.h"
#include "drawables/RailTxt.h"
#include "drawables/Ruler.h"
#include "drawables/Shapes.h"
#include "layoutfile/ClassRegistry.h"

namespace tk3d {

void RegisterDrawableClasses() {
    RegisterStreamClass<TRailTxt>(10015, "TRailTxt");
    RegisterStreamClass<TDraht>(10021, "TDraht");
    RegisterStreamClass<TMass>(10031, "TMass");
    RegisterStreamClass<THeightTxt>(10035, "THeightTxt");
    RegisterStreamClass<TRailRect>(10041, "TRailRect");
    RegisterStreamClass<TRoundRailRect>(10042, "TRoundRailRect");
    RegisterStreamClass<TRailPolygon>(10043, "TRailPolygon");
    RegisterStreamClass<TRailEllipse>(10044, "TRailEllipse");
    RegisterStreamClass<TRailArc>(10045, "TRailArc");
    RegisterStreamClass<TRailRuler>(10050, "TRailRuler");
}

}  // namespace tk3d
