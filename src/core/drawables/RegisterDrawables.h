// Enters the texts, drawing objects and shapes into the class registry.
#pragma once

namespace tk3d {

void RegisterDrawableClasses();

}  // namespace tk3d
