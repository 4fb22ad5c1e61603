/*
 * Reads masts with their attachment points and overhead wires from a stream, then links the two
 * sides both ways. Each point lists its wires in fTargets, and each wire holds points in its end
 * slots. Loading stores only the target codes. TMast::AfterLoad turns them into links once the
 * owner's catenary list exists. DetachWires, the destructors and ForgetReferences each clear one
 * or both sides of these links. A plain wire addresses two end slots and a crossing four, and
 * higher slot numbers fold onto the class's last slot.
 */
#include "catenary/Catenary.h"

#include <algorithm>
#include <cmath>

#include "layoutfile/Stream.h"
#include "layoutfile/TKObjectList.h"

namespace tk3d {

namespace {

// Version, position, two heights, symbol byte, four symbol values, target
// list version and count.
constexpr int64_t kMinConnectionSize = 4 + 20 + 10 + 10 + 1 + 16 + 4 + 4;

}  // namespace

// Detaching here clears this point out of every wire slot that still names it.
TOLConnection::~TOLConnection() { DetachWires(); }

void TOLConnection::Load(TCLStream& stream) {
    fVersion = stream.ReadInteger();
    fPosition.X = stream.ReadExtended();
    fPosition.Y = stream.ReadExtended();
    fLowerHeight = stream.ReadExtended();
    fUpperHeight = stream.ReadExtended();
    fSymbolCross = stream.ReadBoolean();
    fPenColor = stream.ReadCardinal();
    fPenWidth = stream.ReadInteger();
    fSymbolRadius = stream.ReadInteger();
    fBrushColor = stream.ReadCardinal();
    fTargetsVersion = stream.ReadInteger();
    // Each stored target is one 4-byte integer code, so 4 is the smallest size of an entry.
    const int32_t count = stream.ReadCount(4);
    fStoredTargets.resize(size_t(count));
    for (int32_t& code : fStoredTargets) code = stream.ReadInteger();
}

TExtPoint TOLConnection::AbsolutePosition() const {
    if (!fMast) return {};
    return {fPosition.X + fMast->Position.X, fPosition.Y + fMast->Position.Y};
}

double TOLConnection::MastHeight() const { return fMast ? fMast->GetHeight() : 0; }

void TOLConnection::DetachWires() {
    // Only slots naming this point are cleared, and the wire's other end stays attached. Points
    // whose wire has already gone were removed from fTargets by the wire's destructor.
    for (TOHW* wire : fTargets)
        for (int slot = 0; slot < wire->SlotCount(); ++slot)
            if (wire->GetConnection(slot) == this) wire->SetConnection(slot, nullptr);
    fTargets.clear();
}

void TOLConnectionList::Load(TCLStream& stream) {
    Version = stream.ReadInteger();
    const int32_t count = stream.ReadCount(kMinConnectionSize);
    // Reloading replaces the old points; their destructors take them off their wires first.
    Items.clear();
    Items.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        Items.push_back(std::make_unique<TOLConnection>());
        Items.back()->Load(stream);
    }
}

TMast::~TMast() {
    // Every point is detached before the list is destroyed, so no wire keeps a slot naming a freed
    // point.
    for (auto& point : fConnections.Items) point->DetachWires();
}

void TMast::Load(TCLStream& stream) {
    TRailObject::Load(stream);
    fConnections.Load(stream);
}

void TMast::AfterLoad(const TFontTable& fontTable) {
    TRailObject::AfterLoad(fontTable);
    for (auto& point : fConnections.Items) {
        // Detaching first lets a repeated AfterLoad start from no links. fStoredTargets is kept,
        // so the codes can be resolved again.
        point->fMast = this;
        point->DetachWires();
        // Without an owner, the point keeps its mast but gets no wires.
        if (!Owner) continue;
        const TCatenaryList& wires = Owner->Catenary;
        for (const int32_t code : point->fStoredTargets) {
            // A negative code would pass the division as wire 0.
            if (code < 0 || code / 16 >= wires.Count()) continue;
            // An entry that is not a wire gives null, so its slot becomes -1 and the code is
            // dropped.
            auto* wire = dynamic_cast<TOHW*>(wires.Items(code / 16));
            // Example: code 35 names entry 35 / 16 = 2 and slot 35 % 16 = 3. A plain wire has at
            // most 2 slots, so SlotIndex gives -1. A crossing with count 4 takes it in slot 3.
            const int slot = wire ? wire->SlotIndex(code % 16) : -1;
            // The first point to claim a slot keeps it, and any later code for that slot, even
            // from the same point, is dropped.
            if (slot < 0 || wire->GetConnection(slot)) continue;
            wire->SetConnection(slot, point.get());
            point->fTargets.push_back(wire);
        }
    }
}

void TMast::ForgetReferences() {
    TRailObject::ForgetReferences();
    // Only the point side is emptied; no wire is written to.
    for (auto& point : fConnections.Items) point->fTargets.clear();
}

TOHW::~TOHW() {
    // std::erase removes every occurrence, including a wire attached to one point at two slots.
    // That point's later DetachWires then never reaches this wire.
    for (TOLConnection* point : fSlots)
        if (point) std::erase(point->fTargets, this);
}

void TOHW::Load(TCLStream& stream) {
    TBasicRailObject::Load(stream);
    fConnectionCount = stream.ReadInteger();
    fMinLength = stream.ReadExtended();
    fMaxLength = stream.ReadExtended();
    fNoArticleColor = stream.ReadCardinal();
}

// Example: a negative stored count gives 0 slots, and a count of 5 on a plain wire gives 2.
int TOHW::SlotCount() const { return std::clamp(fConnectionCount, 0, SlotCapacity()); }

// Slot 0 maps to the first end, and any other number, negative ones included, maps to the second.
TOLConnection* TOHW::GetConnection(int slot) const { return fSlots[slot == 0 ? 0 : 1]; }

void TOHW::SetConnection(int slot, TOLConnection* point) { fSlots[slot == 0 ? 0 : 1] = point; }

double TOHW::GetHeight() const {
    double sum = 0;
    int count = 0;
    for (int slot = 0; slot < SlotCount(); ++slot)
        if (const TOLConnection* point = fSlots[size_t(slot)]) {
            // Example: a point on a 5 m mast at lower height 3 and one on a 6 m mast at 3 give (8
            // + 9) / 2 = 8.5.
            sum += point->MastHeight() + point->fLowerHeight;
            ++count;
        }
    return count > 0 ? sum / count : 0;
}

TRect TOHW::GetMyRect(bool withLabels) {
    TRect r = TBasicRailObject::GetMyRect(withLabels);
    for (int slot = 0; slot < SlotCount(); ++slot)
        if (const TOLConnection* point = fSlots[size_t(slot)]) {
            // The rectangle grows to take in each attached point's rounded absolute position.
            const TPoint p = RoundPoint(point->AbsolutePosition());
            UnionRect(r, {p.X, p.Y, p.X, p.Y});
        }
    return r;
}

void TOHW::GetHeightRange(int32_t& top, int32_t& bottom) {
    bool first = true;
    top = bottom = 0;
    for (int slot = 0; slot < SlotCount(); ++slot)
        if (const TOLConnection* point = fSlots[size_t(slot)]) {
            // Only the attachment heights count, without the mast height. Example: 2.6 and 4.4
            // round to 3 and 4, giving top 4 and bottom 3. With no points, both stay 0.
            const int32_t h = RoundToInt(point->fLowerHeight);
            top = first ? h : std::max(top, h);
            bottom = first ? h : std::min(bottom, h);
            first = false;
        }
}

void TOHW::SwapColors() {
    TBasicRailObject::SwapColors();
    // The colour used for wires without an article is swapped as well.
    fNoArticleColor = SwapBlackWhite(fNoArticleColor);
}

// Only the wire side is cleared, so the destructor touches no point.
void TOHW::ForgetReferences() { fSlots.fill(nullptr); }

void TOHWCrossing::Load(TCLStream& stream) {
    TOHW::Load(stream);
    fMinLength2 = stream.ReadExtended();
    fMaxLength2 = stream.ReadExtended();
}

TOLConnection* TOHWCrossing::GetConnection(int slot) const {
    // Slots 0 and 1 go through the plain wire, slot 2 is the third end, and any higher number is
    // the fourth.
    return slot <= 1 ? TOHW::GetConnection(slot) : fSlots[slot == 2 ? 2 : 3];
}

void TOHWCrossing::SetConnection(int slot, TOLConnection* point) {
    if (slot <= 1)
        TOHW::SetConnection(slot, point);
    else
        fSlots[slot == 2 ? 2 : 3] = point;
}

}  // namespace tk3d
