// The benchmark of the shaded view, the glTF export and the thumbnails on
// the layouts M and L that tk3d-bench wrote into its cache folder.
#pragma once
#include <filesystem>
#include <ostream>

namespace tk3d::bench {

// Prints the frame time of L with the shaded view off and on (the same
// rotated view, the same process), the time and file size of exporting L,
// and the time of a 256-pixel thumbnail of M and of L, each command run as
// a user runs it. Layouts missing from the cache are left out.
void PrintExtras(std::ostream& out, const std::filesystem::path& cache, int frames);

}  // namespace tk3d::bench
