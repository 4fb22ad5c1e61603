// Registers the flex classes with the class registry.
#pragma once

namespace tk3d {

void RegisterFlexClasses();

}  // namespace tk3d
