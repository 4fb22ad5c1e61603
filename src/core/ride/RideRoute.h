// The way a train runs from a track piece: along one track state of every
// piece, over each exit point into its partner's piece, through facing
// turnouts along the route chosen for them (the first state, until
// switched), until an open end. The route is built ahead only as far as a
// ride asks, so a closed loop runs on for ever.
#pragma once
#include <cstddef>
#include <map>
#include <vector>

#include "obj3d/Records3D.h"

namespace tk3d {

class TSchiene;
class TTrackState;
class TAnschlussPunkt;

// One piece of the route.
struct TRideLeg {
    const TSchiene* Piece = nullptr;
    // Where the route came in; null for the piece it started on.
    const TAnschlussPunkt* Entry = nullptr;
    const TTrackState* State = nullptr;
    bool Reversed = false;  // the state run from its last point to its first
    // More than one state leaves the entry point: a turnout met facing.
    bool Facing = false;
    double Start = 0;  // distance along the route where the piece begins
    size_t FirstPoint = 0;
};

class TRideRoute {
public:
    // Bounds that keep hostile files from holding a ride: pieces added by
    // one call, pieces without length in a row before the route counts as
    // ended, pieces searched for a turnout ahead.
    static constexpr int kMaxLegsPerCall = 1 << 16;
    static constexpr int kMaxEmptyLegs = 1024;
    static constexpr int kTurnoutSearch = 4096;

    // Starts at the first point of the piece's first state (its last point
    // when reversed). A piece without states gives a route without points
    // that has ended.
    explicit TRideRoute(const TSchiene& start, bool reversed = false);

    // Builds on until the route is at least s long or has ended.
    void ExtendTo(double s);
    double Length() const { return fS.empty() ? 0 : fS.back(); }
    bool Ended() const { return fEnded; }
    bool Empty() const { return fPoints.empty(); }

    // The point at distance s along the route, s clamped to what is built.
    TDPoint PointAt(double s) const;
    // The unit direction of the route at s (of its last segment beyond it).
    TDPoint DirectionAt(double s) const;

    // Sets the first facing turnout whose entry lies at or beyond s to its
    // next route and builds the route again from there; false when none
    // lies ahead within the search bound.
    bool SwitchNextTurnout(double s);

    // Forgets the pieces wholly behind s (a long ride keeps only what lies
    // ahead); distances stay as they were.
    void ForgetBefore(double s);

    const std::vector<TRideLeg>& Legs() const { return fLegs; }
    const std::vector<TDPoint>& Points() const { return fPoints; }
    // Distance along the route of every point.
    const std::vector<double>& Distances() const { return fS; }

private:
    void AddLeg(const TSchiene& piece, const TAnschlussPunkt* entry, const TTrackState& state, bool reversed,
                bool facing);
    // Adds the piece behind fNext; false when the route ends there.
    bool AddNext();
    void Append(const std::vector<TDPoint>& line);
    size_t SegmentAt(double s) const;

    std::vector<TRideLeg> fLegs;
    std::vector<TDPoint> fPoints;
    std::vector<double> fS;
    // The point the route enters next; null once it has ended.
    const TAnschlussPunkt* fNext = nullptr;
    bool fEnded = false;
    int fEmptyLegs = 0;
    // The route chosen at each facing entry point, by its place among the
    // states that leave that point.
    std::map<const TAnschlussPunkt*, int> fChoice;
};

}  // namespace tk3d
