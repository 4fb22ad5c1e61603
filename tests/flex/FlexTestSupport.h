// Shared helpers of the flex tests: documents of flex objects written by
// the fixture writer and read back, and the objects in them.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "WriteFlex.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"

namespace tk3d::flextest {

inline std::unique_ptr<TRailList> LoadDocument(const tk3dw::WDocument& d, const tk3dw::WFormat& f = {}) {
    return LoadLayoutFromMemory(tk3dw::LayoutFile(d, f), "flex.tkl");
}

inline std::unique_ptr<TRailList> LoadFlexes(std::initializer_list<tk3dw::WFlex> flexes,
                                             const tk3dw::WFormat& f = {}) {
    tk3dw::WDocument d;
    for (const tk3dw::WFlex& t : flexes) d.objects.push_back(tk3dw::FlexWriter(t));
    return LoadDocument(d, f);
}

// The object at index i, which must be a T.
template <class T>
T& At(const TRailList& doc, int i) {
    T* object = dynamic_cast<T*>(doc.Items(i));
    if (!object) throw std::runtime_error("object " + std::to_string(i) + " has another class");
    return *object;
}

class FlexTest : public testing::Test {
protected:
    void SetUp() override {
        ResetGlobalState();
        setenv("TK3D_CONFIG_ROOT", "/nonexistent/tk3d-flex", 1);
    }
    void TearDown() override {
        unsetenv("TK3D_CONFIG_ROOT");
        ResetGlobalState();
    }
};

}  // namespace tk3d::flextest
