// The desktop links Debian's tinygltf library; the browser build compiles
// its header once here (without image codecs, see web/WebDeps.cmake).
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
