// Reading the flex classes: every class in its current layout, the old
// layouts of each version branch, 16-bit files, and references resolved
// after loading.
#include <gtest/gtest.h>

#include <cmath>

#include "FlexLayout.h"
#include "FlexTestSupport.h"
#include "flex/FixedFlex.h"
#include "flex/FlexGleis.h"
#include "flex/Uebog.h"
#include "flex/Wendel.h"
#include "layoutfile/Errors.h"

namespace tk3d {
namespace {

using namespace flextest;
using tk3dw::WFlex;
using tk3dw::WXY;

// Used as the end angle of the transition curves. The expected sample count is lround(2·R·tan 15°)
// + 1, so R = 60 gives lround(32.15) + 1 = 33 points, and R = 40 gives lround(21.44) + 1 = 22.
constexpr double kDeg15 = 15 * kPi / 180;

// The current-layout document holds nine objects. Each is fetched by index with At, which throws
// if the object there has another class.
TEST_F(FlexTest, EveryClassReadsInItsCurrentLayout) {
    auto doc = LoadDocument(tk3dw::FlexCurrentDocument());
    ASSERT_EQ(doc->Count(), 9);

    const TFixedFlex& fixed = At<TFixedFlex>(*doc, 0);
    // At uses dynamic_cast, which also accepts derived classes, so typeid is used to pin the exact
    // class.
    EXPECT_EQ(typeid(fixed), typeid(TFixedFlex));
    EXPECT_EQ(fixed.PointCount(), 13);
    EXPECT_EQ(fixed.fDrawHalfWidth, 15);
    EXPECT_DOUBLE_EQ(fixed.fPieceLength, 914);
    ASSERT_NE(fixed.fClearance1, nullptr);
    EXPECT_EQ(fixed.fClearance1->Count(), 2);
    EXPECT_EQ(fixed.fClearance2->Count(), 1);
    EXPECT_EQ(fixed.fCacheFlags, TFixedFlex::kKeepCentreLine);
    EXPECT_EQ(fixed.ObjectKind(), okFlex);
    EXPECT_DOUBLE_EQ(fixed.PointHeight(1), 30);

    const TFlexGerade& straight = At<TFlexGerade>(*doc, 1);
    EXPECT_DOUBLE_EQ(straight.GetLength(), 150);
    EXPECT_DOUBLE_EQ(straight.LeftEdgeLength(), 150);

    const TFlexParallele& parallel = At<TFlexParallele>(*doc, 2);
    // The reference points at object 0 of the same loaded document, so it is resolved to an
    // address after loading.
    EXPECT_EQ(parallel.fReference, &fixed);
    EXPECT_DOUBLE_EQ(parallel.fDistance, 45);

    const TCustomFlex& custom = At<TCustomFlex>(*doc, 3);
    EXPECT_EQ(custom.fCustomText, "Eigenes Gleis ä");

    const TFlexGleis& bezier = At<TFlexGleis>(*doc, 4);
    EXPECT_EQ(bezier.ObjectKind(), okFlexGleis);
    EXPECT_EQ(bezier.fMaxIt, 7);
    ASSERT_GT(bezier.PointCount(), 4);
    EXPECT_EQ(bezier.CentreLine().front(), (TExtPoint{0, 0}));
    // The control points are relative to the first one, so the line runs from the origin and ends
    // exactly on the last control point.
    EXPECT_EQ(bezier.CentreLine().back(), bezier.fControlPoints[3]);

    const TVorbildUeBog& transition = At<TVorbildUeBog>(*doc, 5);
    EXPECT_DOUBLE_EQ(transition.fRadius, 60);
    EXPECT_DOUBLE_EQ(transition.fEndAngle, kDeg15);
    EXPECT_EQ(transition.fMirrored, 0);
    EXPECT_EQ(transition.fCubicFormula, 1);
    EXPECT_EQ(transition.PointCount(), std::lround(2 * 60 * std::tan(kDeg15)) + 1);
    EXPECT_EQ(At<TVorbildUeBog>(*doc, 6).fMirrored, 1);

    const TWendel& helix = At<TWendel>(*doc, 7);
    EXPECT_EQ(helix.fTurns, 1);
    EXPECT_DOUBLE_EQ(helix.fRadius, 200);
    EXPECT_DOUBLE_EQ(helix.fRestAngle, kPi / 2);
    EXPECT_DOUBLE_EQ(helix.fHeight, 180);
    EXPECT_TRUE(helix.IsWendel());
    EXPECT_EQ(helix.ObjectKind(), okHelix);
    const TFlexBogen& arc = At<TFlexBogen>(*doc, 8);
    EXPECT_FALSE(arc.IsWendel());
    // Among these two classes, the slope is editable on the plain arc and not on the helix.
    EXPECT_TRUE(arc.SteigungEditable());
    EXPECT_FALSE(helix.SteigungEditable());

    // Every flex joins its two points in one state.
    for (int i = 0; i < doc->Count(); ++i) {
        // The loop relies on every one of the nine classes deriving from TFlexBase, since At casts
        // each object to it.
        const auto& flex = At<TFlexBase>(*doc, i);
        ASSERT_NE(flex.fStates, nullptr) << i;
        ASSERT_EQ(flex.fStates->Count(), 1);
        // The state refers to the flex's own points by address, not to copies of them.
        EXPECT_EQ(flex.fStates->Items(0)->fFrom, &flex.Point(0));
        EXPECT_EQ(flex.fStates->Items(0)->fTo, &flex.Point(1));
    }
}

// The old layouts of the flex-old seed, in the order they are written.
TEST_F(FlexTest, OldLayoutsOfEveryVersionBranch) {
    // Each old seed holds twenty objects in the order its comments name them. SCOPED_TRACE labels
    // any failure with the layout's name.
    for (const tk3dw::WNamedLayout& layout : tk3dw::FlexSeedLayouts()) {
        if (layout.name == "flex-current") continue;
        SCOPED_TRACE(layout.name);
        auto doc = LoadLayoutFromMemory(layout.bytes, "old.tkl");
        ASSERT_EQ(doc->Count(), 20);
        // Fixed flex: no points before 2584; caches kept as their sizes
        // said before 2586; the clearance lists from 2592 (and at 2590 in a
        // 32-bit file whose frame holds them).
        EXPECT_EQ(At<TFixedFlex>(*doc, 0).PointCount(), 0);
        for (int i = 1; i < 6; ++i) EXPECT_EQ(At<TFixedFlex>(*doc, i).PointCount(), 7) << i;
        EXPECT_EQ(At<TFixedFlex>(*doc, 1).fCacheFlags, TFixedFlex::kKeepCentreLine);
        EXPECT_EQ(At<TFixedFlex>(*doc, 2).fCacheFlags, TFixedFlex::kKeepCentreLine);
        // Only the layout named "flex-old" gives object 3, the 2590 fixed flex, its clearance
        // lists; the other old layouts leave them null.
        const bool frameEnds = layout.name == "flex-old";
        EXPECT_EQ(At<TFixedFlex>(*doc, 3).fClearance1 != nullptr, frameEnds);
        EXPECT_NE(At<TFixedFlex>(*doc, 4).fClearance1, nullptr);
        EXPECT_EQ(At<TFixedFlex>(*doc, 5).fCacheFlags, 2);
        // Parallel: a reference from 2585.
        EXPECT_EQ(At<TFlexParallele>(*doc, 6).fReference, nullptr);
        EXPECT_EQ(At<TFlexParallele>(*doc, 7).fReference, &At<TFixedFlex>(*doc, 0));
        EXPECT_DOUBLE_EQ(At<TFlexParallele>(*doc, 7).fDistance, 40);
        EXPECT_NE(dynamic_cast<TFlexGerade*>(doc->Items(8)), nullptr);
        // Bezier flex: the old form's control points become relative to the
        // first; 2590 keeps the nine stored points.
        for (int i : {9, 10}) {
            const TFlexGleis& old = At<TFlexGleis>(*doc, i);
            EXPECT_EQ(old.fControlPoints[0], (TExtPoint{0, 0}));
            // (95, -5) is the stored second control point minus the first one.
            EXPECT_EQ(old.fControlPoints[1], (TExtPoint{95, -5}));
            EXPECT_GT(old.PointCount(), 9);
        }
        EXPECT_EQ(At<TFlexGleis>(*doc, 11).PointCount(), 9);
        // Transition curves: computed (2560), from the integer cache (2572),
        // from the stored points (later ones).
        const int samples = int(std::lround(2 * 40 * std::tan(kDeg15))) + 1;
        for (int i = 12; i < 18; ++i) {
            const TVorbildUeBog& t = At<TVorbildUeBog>(*doc, i);
            EXPECT_EQ(t.PointCount(), samples) << i;
            EXPECT_DOUBLE_EQ(t.fRadius, 40);
            EXPECT_EQ(t.fInvalid, 0);
        }
        // The integer cache stores rounded coordinates: at x = 20 the exact y is about 1.555,
        // which is read as 2.
        EXPECT_EQ(At<TVorbildUeBog>(*doc, 13).CentreLine()[20], (TExtPoint{20, 2}));
        // Points read from the stored line keep the exact cubic y = x³ / (12 R² tan α): 8000 /
        // (19200 · 0.26795) ≈ 1.555.
        EXPECT_NEAR(At<TVorbildUeBog>(*doc, 14).CentreLine()[20].Y, 20.0 * 20 * 20 / (12 * 40 * 40 * std::tan(kDeg15)),
                    1e-12);
        EXPECT_EQ(At<TWendel>(*doc, 18).fTurns, 0);
        EXPECT_NE(dynamic_cast<TFlexBogen*>(doc->Items(19)), nullptr);
    }
}

// Versions 2590 and 2595 keep the four stored points as they are. From 2596 the line is recomputed
// from the control points, so the stored bend is discarded.
TEST_F(FlexTest, TheBezierFlexKeepsItsStoredLineUntilVersion2595) {
    WFlex t = tk3dw::BezierFlexTrack({WXY{0, 0}, {100, 0}, {200, 100}, {300, 100}}, {});
    t.pointsOmitted = false;
    t.line = {{0, 0}, {100, 10}, {200, 50}, {300, 100}};
    t.storedCount.reset();
    for (uint16_t v : {2590, 2595, 2596}) {
        t.version = v;
        auto doc = LoadFlexes({t});
        const TFlexGleis& flex = At<TFlexGleis>(*doc, 0);
        if (v < 2596)
            EXPECT_EQ(flex.PointCount(), 4);
        else
            EXPECT_EQ(flex.CentreLine(), BezierPolyline(flex.fControlPoints));
    }
    // The count written with the section is ignored by current files.
    t.version = 41007;
    t.pointsOmitted = true;
    t.storedCount = 3;
    EXPECT_GT(At<TFlexGleis>(*LoadFlexes({t}), 0).PointCount(), 60);
}

// The object's Position becomes the written position (1000, 500) plus point 0 (20, 30), which is
// (1020, 530). Point 0 becomes the origin, and point 1 moves by the same amount: (320 − 20, 100 −
// 30) = (300, 70).
TEST_F(FlexTest, TheBezierFlexIsMovedToItsFirstConnectionPoint) {
    WFlex t = tk3dw::BezierFlexTrack({WXY{0, 0}, {100, 0}, {200, 100}, {300, 100}}, {.x = 1000, .y = 500});
    t.points[0].x = 20;
    t.points[0].y = 30;
    t.points[1].x = 320;
    auto doc = LoadFlexes({t});
    const TFlexGleis& flex = At<TFlexGleis>(*doc, 0);
    EXPECT_EQ(flex.Point(0).fPosition, (TExtPoint{0, 0}));
    EXPECT_EQ(flex.Point(1).fPosition, (TExtPoint{300, 100 - 30}));
    EXPECT_EQ(flex.Position, (TExtPoint{1020, 530}));
}

// In a 16-bit file (is32 = false) the short fields are widened with their sign, so the turns −2
// and the half width −7 are read back as −2 and −7.
TEST_F(FlexTest, SixteenBitFilesSignExtendTheirShortFields) {
    WFlex helix = tk3dw::HelixTrack(150, 1, 0, {});
    helix.version = 2590;
    helix.turns = -2;
    helix.drawHalfWidth = -7;
    for (auto& p : helix.points) p.version = 8;
    helix.rails[0].version = 6;
    auto doc = LoadFlexes({helix}, {.is32 = false});
    EXPECT_EQ(At<TWendel>(*doc, 0).fTurns, -2);
    EXPECT_EQ(At<TWendel>(*doc, 0).fDrawHalfWidth, -7);
}

// Only index 0 names a flex: 1 is a plain track, 2 is the parallel itself, and 3, the negative
// values and 1 << 30 lie outside the document. All of these except 0 must leave fReference null.
TEST_F(FlexTest, ParallelReferencesNameAFlexOfTheDocumentOrNothing) {
    const WFlex fixed = tk3dw::FixedFlexTrack({{0, 0}, {100, 0}}, {});
    tk3dw::WDocument d;
    d.objects.push_back(tk3dw::FlexWriter(fixed));
    d.objects.push_back(tk3dw::TrackWriter(tk3dw::StraightTrack(100, {})));
    for (int32_t reference : {0, 1, 2, 3, -1, -5, 1 << 30}) {
        WFlex parallel = tk3dw::ParallelFlexTrack(fixed, reference, 20);
        // Drops the previous pass's parallel, so each load holds exactly three objects.
        d.objects.resize(2);
        d.objects.push_back(tk3dw::FlexWriter(parallel));
        auto doc = LoadDocument(d);
        const TFixedFlex* expected = reference == 0 ? &At<TFixedFlex>(*doc, 0) : nullptr;
        EXPECT_EQ(At<TFlexParallele>(*doc, 2).fReference, expected) << reference;
    }
}

}  // namespace
}  // namespace tk3d
