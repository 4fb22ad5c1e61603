// The generator's catenary and drawings read back: every mast's wires are
// resolved, and the texts, dimensions and shapes are there.
#include <gtest/gtest.h>

#include <map>

#include "DemoLayout.h"
#include "RandomLayout.h"
#include "catenary/Catenary.h"
#include "drawables/RailTxt.h"
#include "layoutfile/ClassRegistry.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"

namespace tk3d::gen {
namespace {

std::map<std::string, int> Classes(const TRailList& doc) {
    std::map<std::string, int> classes;
    doc.ForEachObject([&](TBasicRailObject& obj) { ++classes[StreamClassName(obj)]; });
    return classes;
}

// Every wire of the catenary list hangs between two attachment points.
void ExpectEveryWireHung(const TRailList& doc) {
    ASSERT_GT(doc.Catenary.Count(), 0);
    for (int i = 0; i < doc.Catenary.Count(); ++i) {
        const auto& wire = dynamic_cast<const TOHW&>(*doc.Catenary.Items(i));
        for (int slot = 0; slot < 2; ++slot) EXPECT_NE(wire.GetConnection(slot), nullptr) << i << "/" << slot;
    }
}

TEST(GeneratedDrawables, DemoShowsCatenaryTextsDimensionsAndShapes) {
    ResetGlobalState();
    const auto doc = LoadLayoutFromMemory(DemoLayoutFile(), "demo.tkl");
    ExpectEveryWireHung(*doc);
    const std::map<std::string, int> classes = Classes(*doc);
    EXPECT_EQ(classes.at("TMast"), doc->Catenary.Count());  // a closed loop
    for (const char* name : {"TRailTxt", "THeightTxt", "TMass", "TRailRect", "TRoundRailRect", "TRailEllipse",
                             "TRailPolygon", "TDraht", "TRailArc", "TRailRuler"})
        EXPECT_GT(classes.count(name), 0u) << name;
    // The title's placeholders expand.
    doc->ForEach([](TBasicRailObject& obj) {
        if (const auto* text = dynamic_cast<const TRailTxt*>(&obj); text && text->Text.find('%') == 0)
            EXPECT_EQ(text->ExpandText(87).find('%'), std::string::npos) << text->Text;
    });
    ResetGlobalState();
}

TEST(GeneratedDrawables, RandomLayoutsTakeCatenaryAndDrawingsOnRequest) {
    ResetGlobalState();
    TRandomLayoutParams params;
    params.Pieces = 100;
    const auto plain = LoadLayoutFromMemory(RandomLayoutFile(params), "plain.tkl");
    EXPECT_EQ(plain->Catenary.Count(), 0);
    // Without the options: track on its baseboards, nothing drawn.
    const std::map<std::string, int> plainClasses = Classes(*plain);
    EXPECT_EQ(plainClasses.count("TMast"), 0u);
    EXPECT_EQ(plainClasses.count("TRailTxt"), 0u);
    params.Catenary = true;
    params.Drawings = true;
    const auto doc = LoadLayoutFromMemory(RandomLayoutFile(params), "extras.tkl");
    ExpectEveryWireHung(*doc);
    // One open line per run of 40 pieces, a mast at every piece.
    EXPECT_EQ(doc->Catenary.Count(), 100 - 3);
    const std::map<std::string, int> classes = Classes(*doc);
    EXPECT_EQ(classes.at("TMast"), 100);
    EXPECT_EQ(classes.at("TMass"), 2);
    EXPECT_EQ(classes.at("TRailTxt"), 1);
    ResetGlobalState();
}

}  // namespace
}  // namespace tk3d::gen
