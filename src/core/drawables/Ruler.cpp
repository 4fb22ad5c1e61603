/*
 * Loads measuring tapes, formats their length label in the unit mode and unit system, and computes
 * their bounding rectangle, which grows by the label measured in the stored font.
 */
#include "drawables/Ruler.h"

#include <cstdio>
#include <cstdlib>

#include "layoutfile/GlobalState.h"
#include "layoutfile/LogFonts.h"
#include "layoutfile/Stream.h"
#include "platform/FontMetrics.h"

namespace tk3d {

void TRailRuler::Load(TCLStream& stream) {
    TRailObject::Load(stream);
    Length = stream.ReadInteger();
    // ANSI files store the font in its narrow form, others in its wide form.
    Font = stream.IsANSIFile ? ReadLogFontA(stream) : ReadLogFontW(stream);
    Value1 = stream.ReadInteger();
    UnitMode = stream.ReadInteger();
    Value2 = stream.ReadInteger();
    LabelScale = stream.ReadExtended();
}

// Inch examples: mode 1, 3200 gives "200"; mode 2, 3200 gives 16 feet and (3200 % 192) / 16 = 8
// inches, "16'8\"". Metric mode 3: 1250 gives "1", the decimal separator and "25" after trailing
// zeros are stripped from "250"; 2000 gives "2". Unknown modes give an empty label.
std::string TRailRuler::RulerLabel() const {
    // Divisions of the stored integer: no overflow, truncation towards 0.
    const int64_t length = Length;
    if (GlobalSettings.InchUnits()) {
        if (UnitMode == 1) return FormatNumber(double(length / 16), 0);
        if (UnitMode == 2) {
            const int64_t feet = length / 192, inches = (length % 192) / 16;
            return FormatNumber(double(feet), 0) + "'" + std::to_string(std::llabs(inches)) + "\"";
        }
        return {};
    }
    switch (UnitMode) {
        case 1:
            return FormatNumber(double(length), 0);
        case 2:
            return FormatNumber(double(length / 10), 0);
        case 3: {
            std::string s = FormatNumber(double(length / 1000), 0);
            if (length % 1000 != 0) {
                char digits[8];
                std::snprintf(digits, sizeof digits, "%03d", int(std::llabs(length % 1000)));
                std::string fraction = digits;
                while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
                s += NumberFormat().DecimalSeparator + fraction;
            }
            return s;
        }
        default:
            return {};
    }
}

// The bare tape spans 0 to Length in X and 0 to 10 times the print scale upward. With labels it is
// widened by 1 and by the label extent on every side. A non-zero LabelScale replaces the font
// height with LabelScale times the scale, e.g. 0.5 at scale 87 gives 44 (43.5 rounded).
TRect TRailRuler::GetMyRect(bool withLabels) {
    const int32_t scale = GlobalSettings.PrintScale();
    TRect r{0, SatAdd(0, int64_t(scale) * 10), Length, 0};
    if (withLabels) {
        r = {SatAdd(r.Left, -1), SatAdd(r.Top, 1), SatAdd(r.Right, 1), SatAdd(r.Bottom, -1)};
        const std::string label = RulerLabel();
        if (!label.empty()) {
            TLogFontW font = Font;
            if (LabelScale != 0 && scale > 0) {
                font.lfHeight = RoundToInt(LabelScale * scale);
                font.lfWidth = 0;
            }
            const TTextExtent e = MeasureText(font, label);
            r = {SatAdd(r.Left, -int64_t(e.cx)), SatAdd(r.Top, e.cy), SatAdd(r.Right, e.cx),
                 SatAdd(r.Bottom, -int64_t(e.cy))};
        }
    }
    // Rotation is about the tape's origin, before moving it to the rounded position.
    RotateRectBounds(r, TPoint{0, 0}, Angle);
    const TPoint pos = RoundPoint(Position);
    return OffsetRect(r, pos.X, pos.Y);
}

}  // namespace tk3d
