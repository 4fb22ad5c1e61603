// Enters the catenary classes into the class registry.
#pragma once

namespace tk3d {

void RegisterCatenaryClasses();

}  // namespace tk3d
