// Flexible tracks: the common base of every flex class and the straight
// flex, whose geometry is one straight rail line like a sectional piece.
#pragma once
#include <cstdint>
#include <string>

#include "tracks/Schiene.h"

namespace tk3d {

class TFlexBase : public TSchiene {
public:
    static constexpr uint16_t kVersionReserved = 2594;

    int32_t fDrawHalfWidth = 0;
    double fPieceLength = 0;
    uint8_t fReserved = 0;

    void Load(TCLStream& stream) override;
    uint8_t ObjectKind() const override { return okFlex; }
    bool IsFlex() const override { return true; }
    // One state from point 0 to point 1 over the first line, if any.
    bool EnsureTrackState() override;
    // Text shown in the parameter label.
    virtual std::string GetParamText() const { return {}; }
    virtual double LeftEdgeLength() const = 0;
    virtual double RightEdgeLength() const = 0;
    virtual bool SteigungEditable() const { return false; }
    virtual bool CanCut() const { return false; }

protected:
    // The object version at the start of an object's data, which stays
    // unread: classes whose old forms leave out a base section look first.
    static uint16_t PeekVersion(TCLStream& stream);
};

// The straight flex: no fields of its own.
class TFlexGerade : public TFlexBase {
public:
    double LeftEdgeLength() const override { return GetLength(); }
    double RightEdgeLength() const override { return GetLength(); }
    bool SteigungEditable() const override { return true; }
    bool CanCut() const override { return true; }
};

}  // namespace tk3d
