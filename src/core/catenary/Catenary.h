// The overhead line: masts with their attachment points, and the wires of
// the document's catenary list that join attachment points in spans.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "objects/RailObject.h"

namespace tk3d {

class TMast;
class TOHW;

// A point on a mast where wires hang: position relative to the mast,
// heights of the contact and the messenger wire above the mast's base.
class TOLConnection {
public:
    int32_t fVersion = 0;
    TExtPoint fPosition;
    double fLowerHeight = 0;
    double fUpperHeight = 0;
    TMast* fMast = nullptr;
    // The 2D view's symbol.
    bool fSymbolCross = false;
    TColorRef fPenColor = 0;
    int32_t fPenWidth = 0;
    int32_t fSymbolRadius = 0;
    TColorRef fBrushColor = 0;
    int32_t fTargetsVersion = 0;
    // As stored: (index in the catenary list) * 16 + end slot.
    std::vector<int32_t> fStoredTargets;
    // The wires attached here, resolved from the codes.
    std::vector<TOHW*> fTargets;

    TOLConnection() = default;
    ~TOLConnection();
    TOLConnection(const TOLConnection&) = delete;
    TOLConnection& operator=(const TOLConnection&) = delete;

    void Load(TCLStream& stream);
    // fPosition plus the mast's position; (0, 0) without a mast.
    TExtPoint AbsolutePosition() const;
    // The mast's height (0 without a mast).
    double MastHeight() const;
    // Takes every wire off this point and this point off every wire.
    void DetachWires();
};

class TOLConnectionList {
public:
    int32_t Version = 0;
    std::vector<std::unique_ptr<TOLConnection>> Items;

    void Load(TCLStream& stream);
    int Count() const { return int(Items.size()); }
};

class TMast : public TRailObject {
public:
    TOLConnectionList fConnections;

    ~TMast() override;
    void Load(TCLStream& stream) override;
    // Binds the attachment points to this mast and replaces their target
    // codes by wires of the owner's catenary list. A code that names no
    // wire, no slot of it, or a slot already taken is dropped.
    void AfterLoad(const TFontTable& fontTable) override;
    void ForgetReferences() override;
};

// A wire: one span between the attachment points in slots 0 and 1.
class TOHW : public TBasicRailObject {
public:
    int32_t fConnectionCount = 0;
    double fMinLength = 0;
    double fMaxLength = 0;
    TColorRef fNoArticleColor = 0;

    TOHW() = default;
    ~TOHW() override;
    TOHW(const TOHW&) = delete;
    TOHW& operator=(const TOHW&) = delete;

    void Load(TCLStream& stream) override;
    // End slots of the class: 2 for a wire, 4 for a crossing.
    virtual int SlotCapacity() const { return 2; }
    // The slots in use: the stored count, never beyond the class's slots.
    int SlotCount() const;
    // Slot 0 is the first end, every other number the second (a crossing
    // also has a third and a fourth).
    virtual TOLConnection* GetConnection(int slot) const;
    virtual void SetConnection(int slot, TOLConnection* point);
    // The end slot the number names exactly, or -1 (codes from files).
    int SlotIndex(int slot) const { return slot >= 0 && slot < SlotCount() ? slot : -1; }

    // Mean contact-wire height over the slots (0 without slots or points).
    double GetHeight() const override;
    void SetHeight(double) override {}
    void PaintGL(GL& gl) override;
    TRect GetMyRect(bool withLabels) override;
    void GetHeightRange(int32_t& top, int32_t& bottom) override;
    uint8_t ObjectKind() const override { return okCatenaryWire; }
    void SwapColors() override;
    void ForgetReferences() override;
    // Whether the wire stands for a catenary article.
    bool HasArticle() const { return fMinLength > 0 || fMaxLength > 0; }

protected:
    std::array<TOLConnection*, 4> fSlots{};
};

// Two spans that cross: slots 0-1 and 2-3, with a length range for each.
class TOHWCrossing : public TOHW {
public:
    double fMinLength2 = 0;
    double fMaxLength2 = 0;

    void Load(TCLStream& stream) override;
    int SlotCapacity() const override { return 4; }
    TOLConnection* GetConnection(int slot) const override;
    void SetConnection(int slot, TOLConnection* point) override;
};

}  // namespace tk3d
