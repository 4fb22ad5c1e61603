# The third-party libraries of the browser build, compiled to wasm by
# scripts/install-web-deps into build-web/deps/wasm: FreeType, GLU's
# tessellator, and the header-only glTF writer with its JSON and image
# writer headers (linked one by one, so that no other system header is
# seen).
set(TK3D_WEB_DEPS "${PROJECT_SOURCE_DIR}/build-web/deps/wasm" CACHE PATH "Libraries built for the browser")
if(NOT EXISTS "${TK3D_WEB_DEPS}/lib/libfreetype.a" OR NOT EXISTS "${TK3D_WEB_DEPS}/lib/libGLU-tess.a")
  message(FATAL_ERROR "Run scripts/install-web-deps first (no wasm libraries in ${TK3D_WEB_DEPS})")
endif()

add_library(tk3d_web_freetype STATIC IMPORTED)
set_target_properties(tk3d_web_freetype PROPERTIES IMPORTED_LOCATION "${TK3D_WEB_DEPS}/lib/libfreetype.a"
  INTERFACE_INCLUDE_DIRECTORIES "${TK3D_WEB_DEPS}/include/freetype2")
add_library(tk3d_web_glu STATIC IMPORTED)
set_target_properties(tk3d_web_glu PROPERTIES IMPORTED_LOCATION "${TK3D_WEB_DEPS}/lib/libGLU-tess.a"
  INTERFACE_INCLUDE_DIRECTORIES "${TK3D_WEB_DEPS}/include")
add_library(tk3d_web_headers INTERFACE)
target_include_directories(tk3d_web_headers INTERFACE "${TK3D_WEB_DEPS}/include")
# Textures reach tinygltf as PNG bytes already: no image codec of its own,
# in every file that includes it (its class refers to the default codec).
target_compile_definitions(tk3d_web_headers INTERFACE TINYGLTF_NO_STB_IMAGE TINYGLTF_NO_STB_IMAGE_WRITE
  TINYGLTF_NO_EXTERNAL_IMAGE)
