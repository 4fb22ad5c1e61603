/*
 * Reads placeable objects from the layout stream in the current and older layouts, then turns the
 * stored indices into link and docking pointers and works out bounds and height range. Load stores
 * only indices; ResolveReferences looks them up in the owner list, so it needs the other objects
 * already there, and FinishLoad drops links that both sides stored. Links are mutual and docking
 * is kept on both sides, and Detach, run by the destructor, removes this object from every other
 * object's lists before it goes.
 */
#include "objects/RailObject.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "landscape/FillAreas.h"
#include "layoutfile/Errors.h"
#include "layoutfile/Stream.h"
#include "layoutfile/TKObjectList.h"

namespace tk3d {

namespace {

// The label a new object (or an old one without heights) gets for its height.
std::unique_ptr<TBeschriftung> NewHeightLabel(TBasicRailObject& owner) {
    auto label = std::make_unique<TBeschriftung>();
    label->Kind = lkHeight;
    label->Version = TBeschriftung::kCurrentVersion;
    // Placed right of and below the anchor, three units off; the text "0.0" is replaced once
    // SetHeight runs.
    label->Align = kAlignRight | kAlignBelow;
    label->Offset = {0, 3};
    label->Shown = true;
    label->Text = "0.0";
    label->Owner = &owner;
    return label;
}

// Read in place, and kept only when it holds items.
template <class TKept, class TRead>
void ReadNonEmpty(TCLStream& stream, const std::type_info& stored, std::unique_ptr<TKept>& kept) {
    TRead read;
    // Cleared first, so a failed or empty read leaves the pointer null.
    kept.reset();
    if (stream.GetInto(read, stored) && read.Count() > 0) kept = std::make_unique<TRead>(std::move(read));
}

}  // namespace

TRailObject::~TRailObject() { Detach(); }

void TRailObject::Load(TCLStream& stream) {
    TBasicRailObject::Load(stream);
    // Newer layouts store here only what LoadCurrent reads; older ones also carry the fields
    // LoadOld reads itself.
    if (Version >= kLabelsInBase)
        LoadCurrent(stream);
    else
        LoadOld(stream);
}

void TRailObject::LoadCurrent(TCLStream& stream) {
    ReadLines(stream);
    Angle = stream.ReadExtended();
    TextColor = stream.ReadCardinal();
    ReadFillPoints(stream);
    ReadFillAreas(stream);
    ReadLinks(stream);
    Height = stream.ReadExtended();
    Shapes.Load(stream);
    ReadDocking(stream, true);
}

void TRailObject::LoadOld(TCLStream& stream) {
    const uint16_t v = Version;
    // From 2573 these are full integers; before that they are small integers with defaults, the
    // layer read only from 2565.
    if (v >= kVersionIntegerFields) {
        Number = stream.ReadInteger();
        LineWidth = stream.ReadInteger();
        SetLayer(stream.ReadInteger());
    } else {
        Number = v >= 2 ? stream.ReadInteger() : 0;
        LineWidth = v >= 3 ? stream.ReadSmallInt() : 0;
        SetLayer(v >= 2565 ? stream.ReadSmallInt() : 0);
    }
    Position.X = stream.ReadExtended();
    Position.Y = stream.ReadExtended();
    ReadLines(stream);
    Price = stream.ReadExtended();
    // Before the label list, the description and article-number labels are stored inline here.
    if (v < kVersionLabelList) {
        ReadLabel(stream);  // description
        ReadLabel(stream);  // article number
    }
    Angle = stream.ReadExtended();
    TextColor = stream.ReadCardinal();
    Color = stream.ReadCardinal();
    ReadFillPoints(stream);
    SetFlag(sfFilled, v >= kVersionFillFlag ? stream.ReadBoolean() : true);
    if (v >= kVersionFillAreas) ReadFillAreas(stream);
    // Older layouts take the currency from the number format.
    PriceCurrency = v >= kVersionIntegerFields ? stream.ReadString() : NumberFormat().CurrencyString;
    SetFlag(sfMovable, v >= kVersionMovable ? stream.ReadBoolean() : true);
    Value3 = v >= kVersionValue3 ? stream.ReadInteger() : 1;
    if (v >= kVersionLinks) ReadLinks(stream);
    if (v >= kVersionHeight) {
        Height = stream.ReadExtended();
        if (v < kVersionLabelList) ReadLabel(stream);
    } else {
        // Objects without a stored height get a height label; SetHeight runs after Add so that
        // label's text becomes FormatLength(0).
        Labels.Add(NewHeightLabel(*this));
        SetHeight(0);
    }
    if (v >= kVersionShapes) Shapes.Load(stream);
    if (v >= kVersionCatalogue) {
        Text1 = stream.ReadString();
        Text2 = stream.ReadString();
        Value1 = stream.ReadInteger();
        Value2 = stream.ReadExtended();
        ReadTextList(stream);
    }
    // Before 2591 no dock line is stored, and -1 stands for none.
    if (v >= kVersionDocking) ReadDocking(stream, v >= kVersionDockLine);
    if (v >= kVersionLabelList) ReadLabelList(stream);
}

void TRailObject::ReadLines(TCLStream& stream) {
    Lines.Load(stream);
    // Lines draw at their owner's height.
    Lines.ForEach([this](TGeradeLinie& line) { line.fOwner = this; });
}

void TRailObject::ReadFillPoints(TCLStream& stream) {
    ReadNonEmpty<TFuellColl, TFuellColl>(stream, typeid(TFuellColl), FillPoints);
}

void TRailObject::ReadFillAreas(TCLStream& stream) {
    // Stored as a plain collection; its items must be fill areas, which the
    // typed reader checks before it builds any of them.
    ReadNonEmpty<TRailCollection, TTypedCollection<TFuellFlaeche>>(stream, typeid(TRailCollection),
                                                                   FillAreas);
}

void TRailObject::ReadLinks(TCLStream& stream) {
    const int32_t count = stream.ReadCount(4);
    StoredLinks.resize(size_t(count));
    for (int32_t& index : StoredLinks) index = stream.ReadInteger();
}

void TRailObject::ReadDocking(TCLStream& stream, bool withLine) {
    StoredDockedTo = stream.ReadInteger();
    DockPos = stream.ReadExtended();
    DockMode = stream.ReadByte();
    // -1 means no dock line.
    StoredDockLine = withLine ? stream.ReadInteger() : -1;
}

void TRailObject::SetHeight(double height) {
    Height = height;
    // Keeps the height label's text in step with the height.
    if (TBeschriftung* label = HeightLabel()) label->Text = FormatLength(height);
}

void TRailObject::AfterLoad(const TFontTable& fontTable) {
    TBasicRailObject::AfterLoad(fontTable);
    // Objects numbered 1 or less, or of version 1, get the owner's next free number, and Version
    // becomes 3.
    if (Owner && (Number <= 1 || Version == 1)) {
        Owner->AssignNextFreeNumber(*this);
        Version = 3;
    }
    ResolveReferences();
}

void TRailObject::FinishReading() {
    Lines.ForEach([](TGeradeLinie& line) { line.Recalc(); });
}

void TRailObject::FinishLoad() {
    // Both sides of a link may have stored it: keep the first of each.
    if (Links.size() > 1) {
        std::unordered_set<TRailObject*> seen;
        // Keeps the first occurrence in order: [A, B, A] becomes [A, B].
        std::erase_if(Links, [&](TRailObject* other) { return !seen.insert(other).second; });
    }
}

void TRailObject::ForgetReferences() {
    // Clears this side only; unlike Detach, the other objects keep their pointers to this one.
    Links.clear();
    Docked.clear();
    DockedTo = nullptr;
    DockLine = nullptr;
}

void TRailObject::ResolveReferences() {
    // Without an owner, nothing is resolved and the stored indices stay.
    if (!Owner) return;
    // A stored index that names no placeable object of the list is dropped:
    // following it would reach past the list or into an unrelated class.
    auto target = [this](int32_t index) -> TRailObject* {
        if (index < 0 || index >= Owner->Count()) return nullptr;
        auto* obj = dynamic_cast<TRailObject*>(Owner->Items(index));
        // A reference to itself is dropped.
        return obj == this ? nullptr : obj;
    };
    for (int32_t index : StoredLinks)
        if (TRailObject* other = target(index)) AddLink(*other);
    // Only when not docked yet; an out-of-range dock-line index leaves DockedTo set and DockLine
    // null.
    if (StoredDockedTo != -1 && !DockedTo) {
        if (TRailObject* dock = target(StoredDockedTo)) {
            DockedTo = dock;
            dock->Docked.push_back(this);
            if (StoredDockLine >= 0 && StoredDockLine < dock->Lines.Count())
                DockLine = dock->Lines.Items(StoredDockLine);
        }
    }
}

void TRailObject::AddLink(TRailObject& other) {
    // Links are mutual; the other side may have stored it as well, which
    // FinishLoad tidies up (searching here would make a hub linked to n
    // objects cost n squared).
    Links.push_back(&other);
    other.Links.push_back(this);
}

void TRailObject::Detach() {
    // Each linked object loses its entry for this one, and objects docked here lose their dock, so
    // none keeps a dangling pointer.
    for (TRailObject* other : Links) std::erase(other->Links, this);
    Links.clear();
    if (DockedTo) std::erase(DockedTo->Docked, this);
    DockedTo = nullptr;
    DockLine = nullptr;
    for (TRailObject* d : Docked) {
        d->DockedTo = nullptr;
        d->DockLine = nullptr;
    }
    Docked.clear();
}

TRect TRailObject::GetMyRect(bool withLabels) {
    const TPoint pos = RoundPoint(Position);
    TRect r = EmptyUnionRect();
    // The base rectangle is taken only with labels or when there are no lines; it is absolute and
    // is moved here to be relative to the rounded position.
    if (withLabels || Lines.Count() == 0) {
        r = TBasicRailObject::GetMyRect(withLabels);
        if (!IsEmptyUnionRect(r)) r = OffsetRect(r, -int64_t(pos.X), -int64_t(pos.Y));
    }
    Lines.ForEach([&](const TGeradeLinie& line) {
        // Segments flagged as not in bounds count only when labels are included.
        if (!withLabels && (line.fSegmentFlags & kSegmentNotInBounds)) return;
        UnionRect(r, NormalizedRect(line.GetMyRect()));
    });
    if (!IsEmptyUnionRect(r)) {
        const int64_t w = LineWidth;
        // Widens by the line width; Top grows because Top >= Bottom: width 2 turns {0, 10, 20, 0}
        // into {-2, 12, 22, -2}.
        r = {SatAdd(r.Left, -w), SatAdd(r.Top, w), SatAdd(r.Right, w), SatAdd(r.Bottom, -w)};
    }
    if (withLabels) {
        if (!IsTrack()) {
            if (TBeschriftung* label = HeightLabel()) {
                // The label's text is refreshed before it is measured.
                label->Text = FormatLength(GetHeight());
                UnionRect(r, label->GetRect());
            }
        }
        if (Owner && !IsEmptyUnionRect(r)) {
            const TBasicRailObject* track = Owner->FirstTrackPiece();
            // Without a track piece t is 30: Top rises by 60, Left and Right move out by 3.
            const int64_t t = track ? RoundToInt(track->TrackWidth()) : 30;
            r.Top = SatAdd(r.Top, 2 * t);
            r.Left = SatAdd(r.Left, -(t / 10));
            r.Right = SatAdd(r.Right, t / 10);
        }
    }
    if (IsEmptyUnionRect(r)) return r;
    return OffsetRect(r, pos.X, pos.Y);
}

void TRailObject::GetHeightRange(int32_t& top, int32_t& bottom) {
    const int32_t base = RoundToInt(HeightOrZero());
    top = bottom = base;
    // Modules and objects without shapes span only their rounded height.
    if (Shapes.Empty() || ObjectKind() == okModule) return;
    int32_t shapesTop = 0, shapesBottom = 0;
    Shapes.GetZRange(base, shapesTop, shapesBottom);
    // The shapes can only widen the range, never shrink it.
    top = std::max(top, shapesTop);
    bottom = std::min(bottom, shapesBottom);
}

bool TRailObject::HasVisibleLabels() const {
    if (TBasicRailObject::HasVisibleLabels()) return true;
    const TBeschriftung* height = HeightLabel();
    // The height label counts only for objects that are not tracks.
    return !IsTrack() && height && height->Shown;
}

}  // namespace tk3d
