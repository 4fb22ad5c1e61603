// Registration of the 3D primitive classes of library articles.
#pragma once

namespace tk3d {

void RegisterPrimitiveClasses();

}  // namespace tk3d
