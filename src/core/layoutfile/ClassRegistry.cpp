#include "layoutfile/ClassRegistry.h"

#include <mutex>

namespace tk3d {
namespace {

std::vector<TStreamClassEntry>& Registry() {
    static std::vector<TStreamClassEntry> entries;
    return entries;
}

// Entry index by class ID (offset by 32768), -1 when none: every frame of a
// file is looked up here.
std::vector<int32_t>& IndexByID() {
    static std::vector<int32_t> index(65536, -1);
    return index;
}

}  // namespace

void RegisterStreamClass(int16_t id, std::string name, std::type_index type, TStreamFactory create) {
    int32_t& slot = IndexByID()[size_t(int32_t(id) + 32768)];
    if (slot < 0) slot = int32_t(Registry().size());
    Registry().push_back({id, std::move(name), type, create, create()});
}

const TStreamClassEntry* StreamClassByID(int16_t id) {
    // Every frame is looked up here: after the first time, only the guard
    // of this static is checked (inline, unlike the call of call_once).
    static const bool registered = (RegisterAllStreamClasses(), true);
    (void)registered;
    const int32_t slot = IndexByID()[size_t(int32_t(id) + 32768)];
    return slot < 0 ? nullptr : &Registry()[size_t(slot)];
}

const TStreamClassEntry* StreamIDOfObject(const TStreamable& object) {
    RegisterAllStreamClasses();
    const std::type_index t(typeid(object));
    for (const auto& e : Registry())
        if (e.type == t) return &e;
    return nullptr;
}

std::string StreamClassName(const TStreamable& object) {
    const TStreamClassEntry* e = StreamIDOfObject(object);
    return e ? e->name : std::string("?");
}

}  // namespace tk3d
