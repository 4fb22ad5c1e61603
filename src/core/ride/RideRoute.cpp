/*
 * Builds a route leg by leg: each leg appends a state's centre line to shared point and distance
 * arrays and records where it began, and fNext names the partner point entered next. AddNext picks
 * the state leaving that point by the stored choice; ExtendTo and SwitchNextTurnout drive it, and
 * ForgetBefore trims the front while distances stay absolute.
 */
#include "ride/RideRoute.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ride/RouteCentreLine.h"
#include "tracks/Schiene.h"

namespace tk3d {

namespace {

// A piece shorter than this adds no way to the route.
constexpr double kEmptyLeg = 1e-6;

struct TWay {
    const TTrackState* state;
    bool reversed;
};

// The states that leave a point, in the piece's order: those that begin
// there, and those that end there run backwards.
std::vector<TWay> WaysFrom(const TSchiene& piece, const TAnschlussPunkt& point) {
    std::vector<TWay> ways;
    if (!piece.fStates) return ways;
    piece.fStates->ForEach([&](const TTrackState& s) {
        if (s.fFrom == &point)
            ways.push_back({&s, false});
        else if (s.fTo == &point)
            ways.push_back({&s, true});
    });
    return ways;
}

double Distance(const TDPoint& a, const TDPoint& b) { return std::hypot(a.X - b.X, a.Y - b.Y, a.Z - b.Z); }

}  // namespace

TRideRoute::TRideRoute(const TSchiene& start, bool reversed) {
    const TTrackState* first = start.fStates && start.fStates->Count() > 0 ? start.fStates->Items(0) : nullptr;
    if (!first) {
        fEnded = true;
        return;
    }
    AddLeg(start, nullptr, *first, reversed, false);
}

void TRideRoute::AddLeg(const TSchiene& piece, const TAnschlussPunkt* entry, const TTrackState& state,
                        bool reversed, bool facing) {
    const double before = Length();
    fLegs.push_back({&piece, entry, &state, reversed, facing, before, fPoints.size()});
    Append(StateCentreLine(piece, state, reversed));
    // Runs of legs adding under kEmptyLeg are counted; kMaxEmptyLegs in a row end the route, so a
    // chain of zero-length pieces cannot hold it.
    fEmptyLegs = Length() - before < kEmptyLeg ? fEmptyLegs + 1 : 0;
    const TAnschlussPunkt* exit = reversed ? state.fFrom : state.fTo;
    // An exit without a partner, or partnered with itself, is an open end.
    fNext = exit && exit->fPartner != exit ? exit->fPartner : nullptr;
    fEnded = !fNext || fEmptyLegs >= kMaxEmptyLegs;
}

void TRideRoute::Append(const std::vector<TDPoint>& line) {
    for (const TDPoint& p : line) {
        if (fPoints.empty()) {
            fPoints.push_back(p);
            fS.push_back(0);
            continue;
        }
        const double d = Distance(fPoints.back(), p);
        // Where pieces meet, the next one starts where the last one ended.
        if (d < kEmptyLeg) continue;
        fPoints.push_back(p);
        fS.push_back(fS.back() + d);
    }
}

bool TRideRoute::AddNext() {
    if (fEnded || !fNext) return false;
    const TAnschlussPunkt& entry = *fNext;
    const TSchiene* piece = entry.fOwner;
    const std::vector<TWay> ways = piece ? WaysFrom(*piece, entry) : std::vector<TWay>{};
    if (ways.empty()) {
        fNext = nullptr;
        fEnded = true;
        return false;
    }
    // The counter wraps over the ways now leaving the point: at a two-way turnout two switches
    // return to state 0, which an unswitched point takes.
    const int choice = fChoice.contains(&entry) ? fChoice[&entry] % int(ways.size()) : 0;
    const TWay& way = ways[size_t(choice)];
    AddLeg(*piece, &entry, *way.state, way.reversed, ways.size() > 1);
    return true;
}

void TRideRoute::ExtendTo(double s) {
    for (int n = 0; n < kMaxLegsPerCall && !fEnded && Length() < s; ++n) AddNext();
}

size_t TRideRoute::SegmentAt(double s) const {
    // The segment [i, i+1] holding s; the last one beyond the route.
    const auto it = std::upper_bound(fS.begin(), fS.end(), s);
    const size_t upper = size_t(it - fS.begin());
    // Needs at least two points, which both callers check. E.g. fS = {0, 5, 12} and s = 7:
    // upper_bound gives 2, so segment 1; an s past the end stays on the last segment.
    return std::min(upper == 0 ? 0 : upper - 1, fS.size() - 2);
}

TDPoint TRideRoute::PointAt(double s) const {
    if (fPoints.empty()) return {};
    // The negated test also sends NaN to the first point.
    if (fPoints.size() == 1 || !(s > fS.front())) return fPoints.front();
    if (s >= fS.back()) return fPoints.back();
    const size_t i = SegmentAt(s);
    const double t = (s - fS[i]) / (fS[i + 1] - fS[i]);
    const TDPoint& a = fPoints[i];
    const TDPoint& b = fPoints[i + 1];
    return {a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y), a.Z + t * (b.Z - a.Z)};
}

TDPoint TRideRoute::DirectionAt(double s) const {
    if (fPoints.size() < 2) return {1, 0, 0};
    const size_t i = SegmentAt(std::isfinite(s) ? s : 0);
    const TDPoint& a = fPoints[i];
    const TDPoint& b = fPoints[i + 1];
    // Never 0: Append skips points within kEmptyLeg of the last, so distances strictly rise.
    const double d = fS[i + 1] - fS[i];
    return {(b.X - a.X) / d, (b.Y - a.Y) / d, (b.Z - a.Z) / d};
}

bool TRideRoute::SwitchNextTurnout(double s) {
    auto ahead = [&](const TRideLeg& leg) { return leg.Facing && leg.Start >= s; };
    constexpr size_t kNone = size_t(-1);
    const auto first = std::find_if(fLegs.begin(), fLegs.end(), ahead);
    size_t found = first == fLegs.end() ? kNone : size_t(first - fLegs.begin());
    for (int n = 0; found == kNone && n < kTurnoutSearch && AddNext(); ++n)
        if (ahead(fLegs.back())) found = fLegs.size() - 1;
    if (found == kNone) return false;
    // A copy, as the resize below destroys the leg. The route is cut back to the turnout's first
    // point and rebuilt from its entry under the advanced choice, then built on toward the length
    // it had before.
    const TRideLeg turnout = fLegs[found];
    const double built = Length();
    ++fChoice[turnout.Entry];
    fLegs.resize(found);
    fPoints.resize(turnout.FirstPoint);
    fS.resize(turnout.FirstPoint);
    fNext = turnout.Entry;
    fEnded = false;
    fEmptyLegs = 0;
    AddNext();
    ExtendTo(built);
    return true;
}

void TRideRoute::ForgetBefore(double s) {
    // The leg holding s and everything after it stay.
    size_t keep = 0;
    while (keep + 1 < fLegs.size() && fLegs[keep + 1].Start <= s) ++keep;
    if (keep == 0) return;
    // The first kept point is where the dropped legs ended, so that the
    // kept leg still starts at a point.
    const size_t first = fLegs[keep].FirstPoint == 0 ? 0 : fLegs[keep].FirstPoint - 1;
    fLegs.erase(fLegs.begin(), fLegs.begin() + std::ptrdiff_t(keep));
    fPoints.erase(fPoints.begin(), fPoints.begin() + std::ptrdiff_t(first));
    fS.erase(fS.begin(), fS.begin() + std::ptrdiff_t(first));
    // Point indices shift down by the number of points erased; fS values are kept, so distances
    // stay absolute.
    for (TRideLeg& leg : fLegs) leg.FirstPoint -= first;
}

}  // namespace tk3d
