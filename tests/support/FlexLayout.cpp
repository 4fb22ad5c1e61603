/*
 * Builds the flex-track seed files. FlexCurrentDocument holds nine objects in the current layout.
 * OldObjects reworks copies of four base tracks through Aged into older versions and forms.
 * FlexSeedLayouts writes the current and old 32-bit documents with a settings record whose
 * switches are set, and writes the 16-bit objects through LayoutFile.
 */
#include "FlexLayout.h"

#include <cmath>

namespace tk3dw {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Returns steps + 1 points on a circle that starts at the origin heading +x and bends toward +y;
// for example, Arc(200, 0.6, 6) ends near (112.9, 34.9).
std::vector<WXY> Arc(double radius, double sweep, int steps) {
    std::vector<WXY> line;
    for (int i = 0; i <= steps; ++i) {
        const double a = sweep * i / steps;
        line.push_back({radius * std::sin(a), radius * (1 - std::cos(a))});
    }
    return line;
}

std::vector<uint8_t> WithSwitches(const WDocument& d, const WFormat& f = {}) {
    WRecord record = DefaultRecord();
    record.Byte(504, 1);  // ties
    record.Byte(9, 1);    // ballast
    record.Byte(11, 1);   // clearance outlines in the bounds
    TLayoutWriter w;
    // The header version follows the string form: 607 for ANSI, 608 for wide.
    WriteVersionedHeader(w, f.ansi ? 607 : 608);
    WriteCurrentSettings(w, record);
    WriteDocument(w, d, f);
    return w.bytes;
}

// The same object in a layout of an older version.
template <class F>
WFlex Aged(WFlex t, uint16_t version, F&& adjust) {
    // t arrives by value, so the base track stays unchanged for the next version. Points get
    // version 8 and rail lines version 6, and adjust runs last so it can read or override these.
    t.version = version;
    for (WPoint& p : t.points) p.version = 8;
    for (WRailLine& l : t.rails) l.version = 6;
    adjust(t);
    return t;
}

std::vector<WObjectWriter> OldObjects(bool is32) {
    const WFlex fixed = FixedFlexTrack(Arc(200, 0.6, 6), {.x = 0, .y = -300, .rise = 5});
    const WFlex bezier = BezierFlexTrack({WXY{0, 0}, {100, 0}, {150, 50}, {200, 120}}, {.x = 300, .y = -300});
    const WFlex transition = TransitionTrack(40, 15 * kPi / 180, 3, false, {.x = 600, .y = -300});
    const WFlex helix = HelixTrack(150, 0, kPi / 2, {.x = 900, .y = -300, .rise = 60});
    std::vector<WObjectWriter> out;
    auto add = [&](const WFlex& t) { out.push_back(FlexWriter(t)); };
    // The same fixed track in six versions, each with the old line cache and a single clearance
    // list.
    for (uint16_t v : {2583, 2584, 2586, 2590, 2592, 2594})
        add(Aged(fixed, v, [is32](WFlex& t) {
            t.lineCache = {1, 2, 3, 4};
            t.outlineCache = {};
            t.clearance1 = {{0, 20}, {100, 20}};
            // Only a frame end tells a reader that the lists are there.
            t.clearanceAt2590 = is32 && t.version == 2590;
        }));
    add(Aged(fixed, 2584, [](WFlex& t) { t.classId = ids::FlexParallele; }));
    add(Aged(fixed, 2590, [](WFlex& t) {
        t.classId = ids::FlexParallele;
        t.reference = 0;
        t.distance = 40;
    }));
    add(Aged(fixed, 2590, [](WFlex& t) { t.classId = ids::FlexGerade; }));
    for (uint16_t v : {2580, 2586})
        add(Aged(bezier, v, [](WFlex& t) { t.controls[0] = {5, 5}; }));
    add(Aged(bezier, 2590, [](WFlex& t) {
        t.pointsOmitted = false;
        t.storedCount.reset();
        // s steps by 0.125 up to 1 and gives nine sampled points; the bound 1.0001 keeps s = 1 in
        // the loop.
        for (double s = 0; s <= 1.0001; s += 0.125) t.line.push_back(BezierPoint(t.controls, s));
    }));
    for (uint16_t v : {2560, 2572, 2578, 2583, 2585, 2590})
        add(Aged(transition, v, [](WFlex& t) {
            // The old cache is each line point rounded to integers; for example, (12.6, -3.4)
            // becomes (13, -3).
            for (const WXY& p : t.line)
                t.oldLineCache.push_back({int32_t(std::lround(p.first)), int32_t(std::lround(p.second))});
            // The two versions below 2576, 2560 and 2572, keep only the cache.
            if (t.version < 2576) t.line.clear();
        }));
    add(Aged(helix, 2590, [](WFlex&) {}));
    // The helix data stored under the arc class id, as FlexCurrentDocument also does.
    add(Aged(helix, 2594, [](WFlex& t) { t.classId = ids::FlexBogen; }));
    return out;
}

}  // namespace

WDocument FlexCurrentDocument() {
    WFlex fixed = FixedFlexTrack(Arc(300, 0.8, 12), {.x = 100, .y = -100, .height = 10, .rise = 20});
    fixed.clearance1 = {{0, 30}, {200, 40}};
    fixed.clearance2 = {{0, -30}};
    fixed.clearance = true;
    fixed.unknownBaseBytes = 2;
    fixed.unknownFixedBytes = 3;
    fixed.points[1].showHeight = true;
    WFlex straight = FixedFlexTrack({{0, 0}, {150, 0}}, {.x = 100, .y = -300});
    straight.classId = ids::FlexGerade;
    // The straight's geometry is the rail added below, not a point line.
    straight.line.clear();
    straight.rails.push_back(StraightRail(0, 0, 150, 0));
    WFlex parallel = ParallelFlexTrack(fixed, 0, 45);
    WFlex custom = FixedFlexTrack(Arc(250, -0.5, 8), {.x = 500, .y = -100, .angle = 0.3});
    custom.classId = ids::CustomFlex;
    custom.customText = "Eigenes Gleis ä";
    WFlex bezier = BezierFlexTrack({WXY{0, 0}, {200, 0}, {300, 100}, {400, 250}}, {.x = 500, .y = -400, .rise = 8});
    WFlex transition = TransitionTrack(60, 15 * kPi / 180, 3, false, {.x = 900, .y = -100});
    WFlex mirrored = TransitionTrack(60, 15 * kPi / 180, 3, true, {.x = 900, .y = -300, .angle = kPi / 2});
    mirrored.cubicFormula = 0;
    WFlex helix = HelixTrack(200, 1, kPi / 2, {.x = 1300, .y = -200, .height = 0, .rise = 180});
    // A helix with no rise serves as the plain arc.
    WFlex arc = HelixTrack(250, 0, kPi / 3, {.x = 1300, .y = -600});
    arc.classId = ids::FlexBogen;
    WDocument d;
    for (const WFlex* t : {&fixed, &straight, &parallel, &custom, &bezier, &transition, &mirrored, &helix, &arc})
        d.objects.push_back(FlexWriter(*t));
    return d;
}

std::vector<WNamedLayout> FlexSeedLayouts() {
    WDocument old32, old16;
    old32.objects = OldObjects(true);
    old16.objects = OldObjects(false);
    return {{"flex-current", WithSwitches(FlexCurrentDocument())},
            {"flex-old", WithSwitches(old32, {.ansi = true})},
            {"flex-16bit", LayoutFile(old16, {.is32 = false})}};
}

}  // namespace tk3dw
