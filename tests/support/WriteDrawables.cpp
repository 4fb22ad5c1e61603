/*
 * Writes the 2D drawing objects of a layout: texts, wires and rectangles, measures, rulers, masts
 * and overhead wires. Each function returns a WObjectWriter closure that takes the writer and a
 * WFormat. The closure frames the record with its class id and f.is32, then writes the shared
 * sections. Most classes start with WriteBasicSection and WriteRailObjectSection, but the overhead
 * wire writes only the basic section. Fields after that depend on the object's own version and on
 * the wide or ANSI form.
 */
#include "WriteDrawables.h"

namespace tk3dw {

namespace {

// From this object version on, the font is stored as a number instead of an inline ANSI font.
constexpr uint16_t kFontNumberVersion = 2596;

// The 16-bit form always writes an inline Font16, whatever the version. Otherwise, versions below
// 2596 write an ANSI font, and later ones write only the font number.
void WriteObjectFont(TLayoutWriter& w, uint16_t version, const WFont& font, int32_t number, bool form16) {
    if (form16)
        WriteFont16(w, font);
    else if (version < kFontNumberVersion)
        WriteFontA(w, font);
    else
        w.Integer(number);
}

// The width is a 32-bit integer in the wide form and a 16-bit one otherwise. The int16_t cast
// wraps values outside that range.
void WriteWidth(TLayoutWriter& w, int32_t width, const WFormat& f) {
    if (f.is32)
        w.Integer(width);
    else
        w.SmallInt(int16_t(width));
}

}  // namespace

WObjectWriter TextWriter(WText t) {
    return [t = std::move(t)](TLayoutWriter& w, const WFormat& f) {
        // The heightText flag alone picks between the two class ids; the field layout is the same
        // for both.
        const size_t frame = w.BeginFrame(t.heightText ? ids::HeightTxt : ids::RailTxt, f.is32);
        WriteBasicSection(w, t, f);
        WriteRailObjectSection(w, t, f);
        WriteObjectFont(w, t.version, t.font, t.fontNumber, !f.is32);
        w.Cardinal(t.txtColor);
        // Versions above 41004 write the text with WriteString in the format's ANSI or wide form.
        // Older ones use StrWrite, chosen by is32.
        if (t.version > 41004)
            w.WriteString(t.text, f.ansi);
        else
            w.StrWrite(t.text, f.is32);
        // The background flag and colour exist only after version 2593.
        if (t.version > 2593) {
            w.Bool(t.background);
            w.Cardinal(t.backgroundColor);
        }
        w.EndFrame(frame);
    };
}

WObjectWriter DrahtWriter(WDraht d) {
    return [d = std::move(d)](TLayoutWriter& w, const WFormat& f) {
        const size_t frame = w.BeginFrame(d.classId, f.is32);
        WriteBasicSection(w, d, f);
        WriteRailObjectSection(w, d, f);
        WriteWidth(w, d.width, f);
        // A plain Draht has no fill fields. Every other class gets them, and RoundRailRect also
        // writes all of its rounding values in order.
        if (d.classId != ids::Draht) {
            w.Bool(d.filled);
            w.Cardinal(d.fillColor);
        }
        if (d.classId == ids::RoundRailRect)
            for (int32_t v : d.rounding) w.Integer(v);
        w.EndFrame(frame);
    };
}

WObjectWriter MassWriter(WMass m) {
    return [m = std::move(m)](TLayoutWriter& w, const WFormat& f) {
        const size_t frame = w.BeginFrame(ids::Mass, f.is32);
        WriteBasicSection(w, m, f);
        WriteRailObjectSection(w, m, f);
        WriteWidth(w, m.width, f);
        // Passes false for the 16-bit case, so a measure's font follows only the version rule,
        // even in the 16-bit form.
        WriteObjectFont(w, m.version, m.font, m.fontNumber, false);
        w.Cardinal(m.txtColor);
        w.Byte(m.mark);
        // The unit, option and decimals fields exist from version 2589 on.
        if (m.version >= 2589) {
            w.Bool(m.showUnit);
            w.Byte(m.option);
            w.Integer(m.decimals);
        }
        w.EndFrame(frame);
    };
}

WObjectWriter RulerWriter(WRuler r) {
    return [r = std::move(r)](TLayoutWriter& w, const WFormat& f) {
        const size_t frame = w.BeginFrame(ids::RailRuler, f.is32);
        WriteBasicSection(w, r, f);
        WriteRailObjectSection(w, r, f);
        w.Integer(r.length);
        // The ruler's font is always inline and depends only on f.ansi, not on the object version.
        if (f.ansi)
            WriteFontA(w, r.font);
        else
            WriteFontW(w, r.font);
        w.Integer(r.value1);
        w.Integer(r.unitMode);
        w.Integer(r.value2);
        w.Extended(r.labelScale);
        w.EndFrame(frame);
    };
}

WObjectWriter MastWriter(WMast m) {
    return [m = std::move(m)](TLayoutWriter& w, const WFormat& f) {
        const size_t frame = w.BeginFrame(ids::Mast, f.is32);
        WriteBasicSection(w, m, f);
        WriteRailObjectSection(w, m, f);
        w.Integer(m.listVersion);
        w.Integer(int32_t(m.connections.size()));
        // Each connection carries its own version, and its targets list has its own version and
        // count ahead of the codes.
        for (const WConnection& c : m.connections) {
            w.Integer(c.version);
            w.Extended(c.x);
            w.Extended(c.y);
            w.Extended(c.lower);
            w.Extended(c.upper);
            w.Bool(c.cross);
            w.Cardinal(c.penColor);
            w.Integer(c.penWidth);
            w.Integer(c.symbolRadius);
            w.Cardinal(c.brushColor);
            w.Integer(c.targetsVersion);
            w.Integer(int32_t(c.targets.size()));
            for (int32_t code : c.targets) w.Integer(code);
        }
        w.EndFrame(frame);
    };
}

WObjectWriter WireWriter(WWire wire) {
    return [wire = std::move(wire)](TLayoutWriter& w, const WFormat& f) {
        // A crossing uses a different class id and appends a second pair of lengths.
        const size_t frame = w.BeginFrame(wire.crossing ? ids::OHWCrossing : ids::OHW, f.is32);
        WriteBasicSection(w, wire, f);
        w.Integer(wire.connectionCount);
        w.Extended(wire.minLength);
        w.Extended(wire.maxLength);
        w.Cardinal(wire.noArticleColor);
        if (wire.crossing) {
            w.Extended(wire.minLength2);
            w.Extended(wire.maxLength2);
        }
        w.EndFrame(frame);
    };
}

// Four lines, each starting where the previous one ends, with the last returning to (x0, y0).
std::vector<WLine> RectangleLines(double x0, double y0, double x1, double y1) {
    return {{.x1 = x0, .y1 = y0, .x2 = x1, .y2 = y0},
            {.x1 = x1, .y1 = y0, .x2 = x1, .y2 = y1},
            {.x1 = x1, .y1 = y1, .x2 = x0, .y2 = y1},
            {.x1 = x0, .y1 = y1, .x2 = x0, .y2 = y0}};
}

}  // namespace tk3dw
