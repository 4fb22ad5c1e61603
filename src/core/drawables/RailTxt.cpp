/*
 * Loads, places, prices and bounds free texts. Load reads the fields that the file's version
 * contains. AfterLoad then resolves the font against the font table. ExpandText builds the
 * placeholder context, summing the document price only when the text asks for it. GetMyRect
 * measures that expanded text to bound the object. THeightTxt is a text that hides itself whenever
 * heights are not shown.
 */
#include "drawables/RailTxt.h"

#include <cmath>

#include "drawables/TextBlock.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/RailList.h"
#include "layoutfile/Stream.h"

namespace tk3d {

// Files older than kVersionBackground get the global background default and white (0xFFFFFF).
// SetPosition runs last so a loaded position is clamped like a set one.
void TRailTxt::Load(TCLStream& stream) {
    TRailObject::Load(stream);
    Font.Load(stream, Version, true);
    TxtColor = stream.ReadCardinal();
    Text = Version >= kVersionWideText ? stream.ReadString() : stream.StrRead();
    if (Version >= kVersionBackground) {
        Background = stream.ReadBoolean();
        BackgroundColor = stream.ReadCardinal();
    } else {
        Background = GlobalSettings.TextBackgroundDefault();
        BackgroundColor = 0xFFFFFF;
    }
    SetPosition(Position);
}

void TRailTxt::AfterLoad(const TFontTable& fontTable) {
    // The font is resolved before the base class's AfterLoad runs.
    Font.Resolve(fontTable);
    TRailObject::AfterLoad(fontTable);
}

// Example: (-5, 3) becomes (1, -1).
void TRailTxt::SetPosition(const TExtPoint& p) {
    Position = p;
    // Written as comparisons that NaN fails, so a NaN stays for the
    // checked conversions to handle.
    if (Position.X < 0) Position.X = 1;
    if (Position.Y > 0) Position.Y = -1;
}

// An object sold by the piece with length 2300 and piece length 1000 counts ceil(2.3) = 3 pieces.
// A piece length that is zero, negative or not finite counts as one piece. A non-finite length
// gives non-finite pieces and the object is left out.
double TRailTxt::DocumentPrice(const TTKObjectList& list) {
    double total = 0;
    list.ForEachObject([&](TBasicRailObject& obj) {
        if (!obj.HasPrice()) return;
        double pieces = 1;
        const double piece = obj.PieceLength();
        if (obj.IsFlex() && piece > 0 && std::isfinite(piece)) pieces = std::ceil(obj.GetLength() / piece);
        if (std::isfinite(pieces)) total += obj.Price * pieces;
    });
    return total;
}

std::string TRailTxt::ExpandText(int32_t scale) const {
    TPlaceholderContext context = CurrentPlaceholderContext();
    context.Scale = scale;
    // The price is summed only for an owned text that mentions it; the currency comes only from an
    // owner that is a TRailList.
    if (Owner && MentionsPrice(Text)) {
        context.Price = DocumentPrice(*Owner);
        if (const auto* doc = dynamic_cast<const TRailList*>(Owner)) context.Currency = doc->Currency;
    }
    return ExpandText(context);
}

std::string TRailTxt::ExpandText(const TPlaceholderContext& context) const {
    std::string s = ExpandPlaceholders(Text, context);
    return s.empty() ? EmptyLabelText() : s;
}

// Starts from an empty rectangle at the position, which is the result when there is no owner. The
// text is measured with escapement zeroed, so its extent is unrotated and extends downward (Bottom
// = Y - cy). It is then rotated about the position: an escapement of 900 gives (3600 - 900) / 10 =
// 270 degrees. SatAdd keeps the sums from overflowing.
TRect TRailTxt::GetMyRect(bool withLabels) {
    const TPoint pos = RoundPoint(Position);
    TRect rect{pos.X, pos.Y, pos.X, pos.Y};
    if (!Owner) return rect;
    if (const TBeschriftung* label = HeightLabel(); label && label->Shown && GlobalSettings.ShowHeights())
        rect = TRailObject::GetMyRect(withLabels);
    TLogFontW font = Font.LogFont();
    const int32_t escapement = font.lfEscapement;
    font.lfEscapement = font.lfOrientation = 0;
    const TTextExtent extent = MeasureTextBlock(font, ExpandText(GlobalSettings.PrintScale()));
    TRect r{pos.X, pos.Y, SatAdd(pos.X, extent.cx), SatAdd(pos.Y, -int64_t(extent.cy))};
    if (escapement != 0 && !Text.empty()) RotateRectBounds(r, pos, DegToRad((3600.0 - escapement) / 10));
    // An empty rectangle from the placeable object leaves the text's alone.
    return {SatAdd(std::min(rect.Left, r.Left), -1), SatAdd(std::max(rect.Top, r.Top), 1),
            SatAdd(std::max(rect.Right, r.Right), 1), SatAdd(std::min(rect.Bottom, r.Bottom), -1)};
}

bool THeightTxt::IsVisible() const { return TRailTxt::IsVisible() && GlobalSettings.ShowHeights(); }

void THeightTxt::PaintGL(GL& gl) {
    if (GlobalSettings.ShowHeights()) TRailTxt::PaintGL(gl);
}

}  // namespace tk3d
