/*
 * Reads the section common to every flex after the track base, and gives each flex a default track
 * state from point 0 to point 1.
 */
#include "flex/FlexBase.h"

#include <optional>

#include "layoutfile/Stream.h"
#include "tracks/TrackHelpers.h"

namespace tk3d {

void TFlexBase::Load(TCLStream& stream) {
    TSchiene::Load(stream);
    std::optional<TCLStream::TSectionGuard> section;
    if (Version >= kSectionEnd) section.emplace(stream, stream.ReadInt64());
    // The half width is stored as 32 bits in 32-bit files and as a small int otherwise.
    fDrawHalfWidth = stream.Is32BitFile ? stream.ReadInteger() : stream.ReadSmallInt();
    fPieceLength = ReadFiniteOrZero(stream);
    if (Version >= kVersionReserved) fReserved = stream.ReadByte();
    if (section) section->Finish();
}

// Seeks back after the read, so the caller's Load still starts at the version word.
uint16_t TFlexBase::PeekVersion(TCLStream& stream) {
    const int64_t at = stream.Position();
    const uint16_t v = stream.ReadWord();
    stream.SetPosition(at);
    return v;
}

// An existing non-empty state list is kept as it is; the call always returns true.
bool TFlexBase::EnsureTrackState() {
    if (fStates && fStates->Count() > 0) return true;
    // Every flex joins its first point to its second; a piece with fewer
    // points gets a state with the ends it has.
    auto state = std::make_unique<TTrackState>();
    state->fStateVersion = TTrackState::kWrittenVersion;
    state->fStateOwner = this;
    if (ConnectionCount() > 0) {
        state->fFromIndex = 0;
        state->fFrom = &Point(0);
    }
    if (ConnectionCount() > 1) {
        state->fToIndex = 1;
        state->fTo = &Point(1);
    }
    // A null first line adds no line, leaving the state's line and value lists empty.
    if (Lines.Count() > 0 && Lines.Items(0)) {
        state->fLines.Lines.push_back(Lines.Items(0));
        state->fLines.Values.push_back(0);
    }
    fStates = std::make_unique<TStateList>();
    fStates->Add(std::move(state));
    return true;
}

}  // namespace tk3d
