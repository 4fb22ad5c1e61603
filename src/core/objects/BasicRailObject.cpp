/*
 * Reads the fields that every layout object shares, keeps the layer flags in step with the global
 * layer sets, and places labels relative to the object's rounded position. Load reads the version
 * first and then reads the base fields and the composite items only from the versions that carry
 * them. From kSectionEnd on, an Int64 end bounds the base part. Label anchoring, the label
 * rectangle and HasVisibleLabels all leave height labels out of their work.
 */
#include "objects/BasicRailObject.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "layoutfile/Errors.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/Stream.h"
#include "obj3d/FontCache.h"

namespace tk3d {

namespace {
// Brings sums of int32 coordinates done in int64 back into int32 by saturating, so 3e9 becomes
// INT32_MAX rather than wrapping.
int32_t Clamp32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
}  // namespace

void TBasicRailObject::Load(TCLStream& stream) {
    // Labels and TextList are emptied even for versions that carry no base fields, so reading into
    // a used object never appends to old entries.
    Labels.Clear();
    Version = stream.ReadWord();
    std::optional<TCLStream::TSectionGuard> section;
    // The guard gets the end read here and is finished only after every field of the part has been
    // read.
    if (Version >= kSectionEnd) section.emplace(stream, stream.ReadInt64());
    TextList.clear();
    if (Version >= kLabelsInBase) {
        ReadLabelList(stream);
        StateFlags = stream.ReadInteger();
        Layer = stream.ReadInteger();
        Text1 = stream.ReadString();
        Text2 = stream.ReadString();
        Value1 = stream.ReadInteger();
        Value2 = stream.ReadExtended();
        ReadTextList(stream);
        Color = stream.ReadCardinal();
        LineWidth = stream.ReadInteger();
        Text3 = stream.ReadString();
        Value3 = stream.ReadInteger();
        Position.X = stream.ReadExtended();
        Position.Y = stream.ReadExtended();
        Price = stream.ReadExtended();
        Number = stream.ReadInteger();
    }
    if (Version >= kCompiledItems) {
        const int32_t count = stream.ReadCount(TCompiledItem::kMinSize);
        // A count of zero or less leaves CompiledItems as it was.
        if (count > 0) {
            CompiledItems = std::make_unique<TCompiledItemsList>(size_t(count));
            for (TCompiledItem& item : *CompiledItems) item.Load(stream);
        }
    }
    if (section) {
        // An end before the fields just read would read them again.
        if (stream.Position() > section->End()) throw EReadError();
        section->Finish();
    }
}

void TBasicRailObject::ReadLabel(TCLStream& stream) {
    std::unique_ptr<TBeschriftung> label = stream.GetAs<TBeschriftung>();
    // A frame that holds no label adds nothing; a read label is given this object as its owner
    // before Labels takes it over.
    if (!label) return;
    label->Owner = this;
    Labels.Add(std::move(label));
}

void TBasicRailObject::ReadLabelList(TCLStream& stream) {
    const int32_t count = stream.ReadCount(2);
    for (int32_t i = 0; i < count; ++i) ReadLabel(stream);
}

void TBasicRailObject::ReadTextList(TCLStream& stream) {
    const int32_t count = stream.ReadCount(8);
    TextList.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        TTextListEntry e;
        e.Text = stream.ReadString();
        e.Value = stream.ReadInteger();
        TextList.push_back(std::move(e));
    }
}

void TBasicRailObject::SetLayer(int32_t layer) {
    Layer = layer;
    SetFlag(sfEditable, GlobalSettings.ActiveLayers().Contains(layer));
}

void TBasicRailObject::UpdateFlagsFromLayer() {
    SetFlag(sfVisible, GlobalSettings.VisibleLayers().Contains(Layer));
    SetFlag(sfEditable, GlobalSettings.ActiveLayers().Contains(Layer));
}

void TBasicRailObject::GetLabelAnchor(TBeschriftung& label, TPoint& point) {
    const TPoint pos = RoundPoint(Position);
    // Align 0 marks a label that was never anchored: it becomes left-below with an offset that
    // keeps its absolute point. With the base GetMyRect the rectangle is the point at pos, say
    // (100, 40). Offset (-20, 10) gives px 80 and ox 20, then py 50 and oy -10. The code below
    // then gives x 80 and y 50, so the anchor is again (-20, 10).
    if (label.Align == 0) {
        label.Align = kAlignLeft | kAlignBelow;
        const TRect r = GetMyRect(false);
        const int64_t px = int64_t(label.Offset.X) + pos.X, py = int64_t(label.Offset.Y) + pos.Y;
        int64_t ox, oy;
        if (label.Align & kAlignLeft)
            ox = r.Left - px;
        else if (label.Align & kAlignRight)
            ox = px - r.Right;
        else
            ox = px - r.Left - (int64_t(r.Right) - r.Left) / 2;
        if (label.Align & kAlignAbove)
            oy = py - r.Top;
        else if (label.Align & kAlignBelow)
            oy = r.Bottom - py;
        else
            oy = r.Top + (int64_t(r.Bottom) - r.Top) / 2 - py;
        label.Offset = {Clamp32(ox), Clamp32(oy)};
    }
    // Offsets count outward from the chosen edge: left subtracts X, right adds it, above adds Y
    // and below subtracts it.
    const TRect r = GetMyRect(false);
    int64_t x, y;
    if (label.Align & kAlignLeft)
        x = int64_t(r.Left) - label.Offset.X;
    else if (label.Align & kAlignRight)
        x = int64_t(r.Right) + label.Offset.X;
    else
        x = r.Left + (int64_t(r.Right) - r.Left) / 2 + label.Offset.X;
    if (label.Align & kAlignAbove)
        y = int64_t(r.Top) + label.Offset.Y;
    else if (label.Align & kAlignBelow)
        y = int64_t(r.Bottom) - label.Offset.Y;
    else
        y = r.Top + (int64_t(r.Bottom) - r.Top) / 2 - label.Offset.Y;
    // The anchor is relative to the rounded position and is clamped, because the 64-bit sums of
    // extreme coordinates can leave the int32 range.
    point = {Clamp32(x - pos.X), Clamp32(y - pos.Y)};
}

void TBasicRailObject::AfterLoad(const TFontTable& fontTable) {
    for (size_t i = 0; i < Labels.Count(); ++i)
        if (Labels.Item(i).FontData) Labels.Item(i).FontData->Resolve(fontTable);
}

TRect TBasicRailObject::GetMyRect(bool withLabels) {
    const TPoint pos = RoundPoint(Position);
    if (!withLabels) return {pos.X, pos.Y, pos.X, pos.Y};
    TRect r = EmptyUnionRect();
    for (size_t i = 0; i < Labels.Count(); ++i) {
        TBeschriftung& label = Labels.Item(i);
        // Every label except a height label adds its rectangle here.
        if (label.Kind != lkHeight) UnionRect(r, label.GetRect());
    }
    // An object without shown labels has no rectangle here; shifting the
    // empty one would turn it into a real one far away.
    if (IsEmptyUnionRect(r)) return r;
    return OffsetRect(r, pos.X, pos.Y);
}

void TBasicRailObject::SwapColors() {
    Color = SwapBlackWhite(Color);
    for (size_t i = 0; i < Labels.Count(); ++i) {
        // Labels without font data keep their colours.
        if (TFontData* font = Labels.Item(i).FontData.get()) {
            font->TextColor = SwapBlackWhite(font->TextColor);
            font->BackColor = SwapBlackWhite(font->BackColor);
        }
    }
}

double TBasicRailObject::HeightOrZero() const {
    // NaN or infinite heights and any ETk3dError from GetHeight all give 0; other exceptions pass
    // through.
    try {
        const double h = GetHeight();
        return std::isfinite(h) ? h : 0;
    } catch (const ETk3dError&) {
        return 0;
    }
}

bool TBasicRailObject::HasVisibleLabels() const {
    for (size_t i = 0; i < Labels.Count(); ++i) {
        const TBeschriftung& label = Labels.Item(i);
        // As in GetMyRect, height labels never count; here a label must also be shown.
        if (label.Kind != lkHeight && label.Shown) return true;
    }
    return false;
}

}  // namespace tk3d
