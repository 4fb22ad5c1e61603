// Fixture helpers for texts, drawing objects, shapes, rulers, masts and
// wires, written from the format description independently of the reader.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "WriteObjects.h"

namespace tk3dw {

namespace ids {
constexpr int16_t RailTxt = 10015;
constexpr int16_t Draht = 10021;
constexpr int16_t Mass = 10031;
constexpr int16_t HeightTxt = 10035;
constexpr int16_t RailRect = 10041;
constexpr int16_t RoundRailRect = 10042;
constexpr int16_t RailPolygon = 10043;
constexpr int16_t RailEllipse = 10044;
constexpr int16_t RailArc = 10045;
constexpr int16_t Mast = 10046;
constexpr int16_t OHW = 10047;
constexpr int16_t OHWCrossing = 10048;
constexpr int16_t RailRuler = 10050;
}  // namespace ids

// A free text (or a height text). The font is stored as the file's form
// and version ask: the 50-byte form in 16-bit files, the ANSI form before
// version 2596, else fontNumber.
struct WText : WRailObject {
    bool heightText = false;
    WFont font;
    int32_t fontNumber = 1;
    uint32_t txtColor = 0;
    std::string text;
    bool background = false;
    uint32_t backgroundColor = 0xFFFFFF;
};
WObjectWriter TextWriter(WText t);

// A polyline: classId picks TDraht or a shape; shapes add the fill fields,
// rounded rectangles their four values.
struct WDraht : WRailObject {
    int16_t classId = ids::Draht;
    int32_t width = 0;
    bool filled = false;  // shapes
    uint32_t fillColor = 0;
    std::array<int32_t, 4> rounding{};  // rounded rectangles
};
WObjectWriter DrahtWriter(WDraht d);

struct WMass : WRailObject {
    int32_t width = 0;
    WFont font;  // versions before 2596
    int32_t fontNumber = 1;
    uint32_t txtColor = 0;
    uint8_t mark = 0;
    bool showUnit = true;  // versions from 2589
    uint8_t option = 1;
    int32_t decimals = 1;
};
WObjectWriter MassWriter(WMass m);

struct WRuler : WRailObject {
    int32_t length = 1000;
    WFont font;  // ANSI form in ANSI files
    int32_t value1 = 0;
    int32_t unitMode = 1;
    int32_t value2 = 0;
    double labelScale = 0.5;
};
WObjectWriter RulerWriter(WRuler r);

struct WConnection {
    int32_t version = 1;
    double x = 0, y = 0;
    double lower = 60, upper = 80;
    bool cross = false;
    uint32_t penColor = 0;
    int32_t penWidth = 1;
    int32_t symbolRadius = 3;
    uint32_t brushColor = 0xFFFFFF;
    int32_t targetsVersion = 1;
    std::vector<int32_t> targets;  // wire index * 16 + slot
};

struct WMast : WRailObject {
    int32_t listVersion = 1;
    std::vector<WConnection> connections;
};
WObjectWriter MastWriter(WMast m);

// A wire, or a crossing with the second span's range.
struct WWire : WBasic {
    bool crossing = false;
    int32_t connectionCount = 2;
    double minLength = 0, maxLength = 0;
    uint32_t noArticleColor = 0x808080;
    double minLength2 = 0, maxLength2 = 0;
};
WObjectWriter WireWriter(WWire wire);

// Outline segments of a rectangle from (x0, y0) to (x1, y1), relative to
// the position: top, right, bottom, left.
std::vector<WLine> RectangleLines(double x0, double y0, double x1, double y1);

}  // namespace tk3dw
