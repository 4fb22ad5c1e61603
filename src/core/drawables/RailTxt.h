// Free texts of the layout plan and the height texts shown with heights:
// a string with placeholders, a font from the font table, colours.
#pragma once
#include <cstdint>
#include <string>

#include "drawables/ObjectFont.h"
#include "drawables/Placeholders.h"
#include "objects/RailObject.h"

namespace tk3d {

class TRailTxt : public TRailObject {
public:
    static constexpr uint16_t kVersionBackground = 2594;
    static constexpr uint16_t kVersionWideText = 41005;

    std::string Text;
    TObjectFont Font;
    // The text's own colour (the placeable object's TextColor is another).
    TColorRef TxtColor = 0;
    bool Background = false;
    TColorRef BackgroundColor = 0;

    void Load(TCLStream& stream) override;
    void AfterLoad(const TFontTable& fontTable) override;
    // The text with its placeholders expanded for the given print scale;
    // an empty result shows as "(leer)".
    std::string ExpandText(int32_t scale) const;
    std::string ExpandText(const TPlaceholderContext& context) const;
    // The position, measured text (rotated with the font) and, with heights
    // shown, the placeable object's rectangle, widened by 1 on each side.
    TRect GetMyRect(bool withLabels) override;
    bool HasPrice() const override { return false; }
    uint8_t ObjectKind() const override { return okText; }
    // Texts stay right of and below the origin: X < 0 becomes 1, Y > 0 -1.
    void SetPosition(const TExtPoint& p);

    // The document's total price: every object that reports one; objects
    // sold by the piece count every started piece.
    static double DocumentPrice(const TTKObjectList& list);
};

class THeightTxt : public TRailTxt {
public:
    bool IsVisible() const override;
    // Drawn only while heights are shown.
    void PaintGL(GL& gl) override;
    uint8_t ObjectKind() const override { return okHeightText; }
};

}  // namespace tk3d
