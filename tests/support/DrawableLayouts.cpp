/*
 * Builds the drawable seed files. Small helpers fill in texts, wires and shapes, dimensions and
 * rulers with fixed fonts and colours. DrawablesDocument places one object of each drawing class
 * on a plan. CatenaryDocument joins four masts to three wires and a crossing through index-coded
 * targets. DrawableSeedLayouts writes these documents as wide, ANSI, 16-bit and catenary files.
 * Objects sit at negative y, and each shape's outline also runs from its origin toward negative y.
 */
#include "DrawableLayouts.h"

namespace tk3dw {

namespace {

WLine Straight(double x1, double y1, double x2, double y2) {
    return {.kind = WLine::Straight, .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2};
}

WText Text(uint16_t version, std::string text, double x, double y) {
    WText t;
    t.version = version;
    t.text = std::move(text);
    t.x = x;
    t.y = y;
    // Every text gets this inline font and colour, and fontNumber is left as constructed, so
    // callers set it only where a font table entry is meant to apply.
    t.font = {.height = -8, .weight = 400, .face = "Arial"};
    t.txtColor = 0x000080;
    return t;
}

WDraht Shape(int16_t classId, double x, double y, double w, double h) {
    WDraht d;
    d.classId = classId;
    d.x = x;
    d.y = y;
    d.height = 5;
    // The outline runs w along +x and h toward -y from the object's origin; for example,
    // Shape(..., 250, 120) gives a 250 x 120 rectangle with a corner at (x, y).
    d.lines = RectangleLines(0, 0, w, -h);
    d.filled = true;
    d.fillColor = 0x40C040;
    d.color = 0x004000;
    d.lineWidth = 1;
    return d;
}

WMass Dimension(uint16_t version, double x, double y, double length) {
    WMass m;
    m.version = version;
    m.x = x;
    m.y = y;
    // The dimension measures one straight line of `length` along +x from its origin.
    m.lines = {Straight(0, 0, length, 0)};
    m.font = {.height = -6, .face = "Arial"};
    m.decimals = 1;
    return m;
}

WRuler Ruler(double x, double y) {
    WRuler r;
    r.x = x;
    r.y = y;
    r.length = 1050;
    r.unitMode = 3;
    r.font = {.height = -5, .face = "Arial"};
    return r;
}

// Objects of the versions before the font table, the text's background
// and the dimension's unit fields; usable in 32-bit files of both forms.
std::vector<WObjectWriter> OldDrawables() {
    WText ansiFont = Text(2595, "Alt %JAHR", 100, -100);
    WText noBackground = Text(2593, "ohne Hintergrund", 100, -150);
    WMass oldDimension = Dimension(2588, 100, -300, 400);
    WDraht oldWire = Shape(ids::Draht, 500, -100, 200, 50);
    // Shape sets no version, so the older wire gets its version here.
    oldWire.version = 2590;
    return {TextWriter(ansiFont), TextWriter(noBackground), MassWriter(oldDimension), DrahtWriter(oldWire)};
}

WNamedLayout Layout(std::string name, const WDocument& d, const WFormat& f) {
    return {std::move(name), LayoutFile(d, f)};
}

}  // namespace

WDocument DrawablesDocument() {
    WDocument d;
    d.fonts = {{.key = 1, .font = {.height = -10, .weight = 700, .face = "Arial"}},
               {.key = 2, .font = {.height = -6, .escapement = 900, .face = "Times New Roman"}}};
    WText title = Text(41007, "Plan vom %KURZDATUM, %PREIS, %ZOOM", 50, -40);
    title.fontNumber = 1;
    title.background = true;
    WText turned = Text(41004, "gedreht", 900, -300);  // the last version with an ANSI string
    turned.fontNumber = 2;
    WText height = Text(41007, "H %HOEHE", 300, -500);
    height.heightText = true;
    height.fontNumber = 7;  // not in the table
    WDraht wire = Shape(ids::Draht, 50, -700, 300, 0);
    // Two segments replace the flat rectangle Shape made from h = 0, forming a peak 50 above the
    // ends at x = 150.
    wire.lines = {Straight(0, 0, 150, 50), Straight(150, 50, 300, 0)};
    wire.width = 3;
    WDraht polygon = Shape(ids::RailPolygon, 700, -700, 0, 0);
    // The fifth segment ends where the first starts, which closes the polygon; its notch reaches
    // in to (100, 80).
    polygon.lines = {Straight(0, 0, 200, 0), Straight(200, 0, 100, 80), Straight(100, 80, 200, 160),
                     Straight(200, 160, 0, 160), Straight(0, 160, 0, 0)};
    WDraht rounded = Shape(ids::RoundRailRect, 400, -250, 250, 120);
    rounded.rounding = {10, 10, 20, 20};
    WMass dimension = Dimension(41007, 50, -900, 1200);
    dimension.fontNumber = 1;
    dimension.decimals = 2;
    WRailObject arc;
    arc.x = 1000;
    arc.y = -400;
    // A quarter circle: a sweep of pi/2 at radius 200 takes the arc from (0, 0) to (200, 200).
    arc.lines = {{.kind = WLine::Arc,
                  .x1 = 0,
                  .y1 = 0,
                  .x2 = 200,
                  .y2 = 200,
                  .sweep = 1.5707963267948966,
                  .radius = 200}};
    WRuler ruler = Ruler(50, -1100);
    ruler.angle = 0.3;
    d.objects = {TextWriter(title),
                 TextWriter(turned),
                 TextWriter(height),
                 DrahtWriter(wire),
                 DrahtWriter(Shape(ids::RailRect, 400, -100, 250, 120)),
                 DrahtWriter(rounded),
                 DrahtWriter(Shape(ids::RailEllipse, 700, -100, 200, 101)),
                 DrahtWriter(polygon),
                 MassWriter(dimension),
                 RailObjectWriter(arc, ids::RailArc),
                 RulerWriter(ruler)};
    return d;
}

WDocument CatenaryDocument() {
    WDocument d;
    constexpr int kMasts = 4;
    for (int i = 0; i < kMasts; ++i) {
        WMast m;
        // Masts stand 300 apart, at x = 100, 400, 700 and 1000.
        m.x = 100 + 300.0 * i;
        m.y = -200;
        m.height = 10;
        m.lines = {Straight(-5, -5, 5, 5), Straight(-5, 5, 5, -5)};
        WConnection contact{.x = 0, .y = 40, .lower = 60, .upper = 80};
        // No messenger here; the crossing's spans run diagonally.
        WConnection second{.x = 0, .y = (i == 0 || i == 3) ? 80.0 : -80.0, .lower = 60, .upper = 60};
        // A target codes a catenary entry and one of its ends as index * 16 + slot. Mast 2, for
        // instance, takes slot 1 of wire 1 (17) and slot 0 of wire 2 (32), so wire i runs from
        // mast i to mast i + 1.
        if (i > 0) contact.targets.push_back((i - 1) * 16 + 1);
        if (i < kMasts - 1) contact.targets.push_back(i * 16 + 0);
        // The crossing (index kMasts - 1 in the catenary list): masts 0-2
        // and 1-3.
        const int crossingSlot[kMasts] = {0, 2, 1, 3};
        // Each of these targets is 48 + slot: masts 0 and 2 take crossing slots 0 and 1, and masts
        // 1 and 3 take slots 2 and 3.
        second.targets.push_back((kMasts - 1) * 16 + crossingSlot[i]);
        m.connections = {contact, second};
        d.objects.push_back(MastWriter(m));
    }
    for (int i = 0; i < kMasts - 1; ++i) {
        WWire wire;
        wire.color = 0x0000C0;
        wire.lineWidth = 1;
        wire.maxLength = i == 0 ? 0 : 500;  // the first has no article
        d.catenary.push_back(WireWriter(wire));
    }
    WWire crossing;
    crossing.crossing = true;
    // The count of 4 matches the four crossing slots, 0 to 3, that the masts point at.
    crossing.connectionCount = 4;
    crossing.minLength = crossing.minLength2 = 300;
    crossing.maxLength = crossing.maxLength2 = 700;
    d.catenary.push_back(WireWriter(crossing));
    return d;
}

std::vector<WNamedLayout> DrawableSeedLayouts() {
    WDocument wide = DrawablesDocument();
    // The older objects join the current ones in one document, so both the wide file and the ANSI
    // file carry both kinds.
    for (WObjectWriter& o : OldDrawables()) wide.objects.push_back(std::move(o));
    // The same objects with ANSI strings and the ruler's ANSI font.
    const WDocument& ansi = wide;
    // The 16-bit file holds only objects of version 2594 and is written with is32 false.
    WDocument sixteen;
    WText text16 = Text(2594, "16 Bit", 50, -50);
    WDraht wire16 = Shape(ids::Draht, 50, -100, 100, 0);
    wire16.version = 2594;
    wire16.width = 2;
    sixteen.objects = {TextWriter(text16), DrahtWriter(wire16)};
    // Only the format separates the wide file from the ANSI file, since both write the same
    // document.
    return {Layout("drawables-wide", wide, {}), Layout("drawables-ansi", ansi, {.ansi = true}),
            Layout("drawables-16bit", sixteen, {.is32 = false}), Layout("catenary", CatenaryDocument(), {})};
}

}  // namespace tk3dw
