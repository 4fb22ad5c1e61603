// Identical shapes (quadrics and meshes with the same class and parameters)
// are recorded once per recording and called as a list wherever they recur.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace tk3d {

class GL;

// Records `record` into a list kept under `key` in this recording (once)
// and calls it. Shapes too large to keep are recorded in place.
void DrawShared(GL& gl, const std::string& key, const std::function<void(GL&)>& record);

// Sharing on (the default) or off, for measuring what it saves.
void SetShapeSharing(bool on);

// Data built once for every holder of the same key (meshes of identical
// primitives) and kept while any holder keeps it. The key names the type.
std::shared_ptr<const void> SharedData(const std::string& key, const std::function<std::shared_ptr<const void>()>& build);

template <class M>
std::shared_ptr<const M> SharedMesh(const std::string& key, const std::function<M()>& build) {
    return std::static_pointer_cast<const M>(
        SharedData(key, [&]() -> std::shared_ptr<const void> { return std::make_shared<const M>(build()); }));
}

// Appends the bytes of a value to a key.
template <class T>
void AppendKey(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

}  // namespace tk3d
