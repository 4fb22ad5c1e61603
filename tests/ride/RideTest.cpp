// Rides along the track: round the fixture oval and back to the start,
// through its turnout either way, up a helix into a flex, and over pieces
// that hostile files join into loops without length.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "TrackLayout.h"
#include "WriteFlex.h"
#include "flex/FixedFlex.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "ride/CabRide.h"
#include "ride/RouteCentreLine.h"
#include "ride/TrackPick.h"
#include "tracks/RailLines.h"
#include "tracks/Schiene.h"
#include "tracks/TrackTestSupport.h"
#include "walk/ModelScale.h"

namespace tk3d {
namespace {

constexpr double kScale = 87;
constexpr double kEye = kCabEyeHeight * 1000 / kScale;
// The fixture oval: six straights (one the turnout's) and twelve curves of
// 360 mm turning 30 degrees.
constexpr double kOvalLength = 6 * 200 + 2 * kPi * 360;

class Ride : public tracktest::TrackTest {
protected:
    static const TSchiene& Piece(const TRailList& doc, int i) { return dynamic_cast<const TSchiene&>(*doc.Items(i)); }
};

double SegmentDistance(const TExtPoint& p, const TExtPoint& a, const TExtPoint& b) {
    const double dx = b.X - a.X, dy = b.Y - a.Y, len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / len2, 0.0, 1.0) : 0;
    return std::hypot(p.X - a.X - t * dx, p.Y - a.Y - t * dy);
}

// Plan distance from p to a rail line of the piece (or a flex's centre
// line), worked out from the lines themselves.
double DistanceToRails(const TSchiene& piece, const TExtPoint& at) {
    const TExtPoint p{at.X - piece.Position.X, at.Y - piece.Position.Y};
    double best = INFINITY;
    if (const auto* flex = dynamic_cast<const TFixedFlex*>(&piece)) {
        const std::vector<TExtPoint> q = flex->PlanPolyline();
        for (size_t i = 0; i + 1 < q.size(); ++i) best = std::min(best, SegmentDistance(p, q[i], q[i + 1]));
        return best;
    }
    piece.Lines.ForEach([&](const TGeradeLinie& line) {
        const auto* arc = dynamic_cast<const TBogenSchienenLinie*>(&line);
        if (!arc) {
            best = std::min(best, SegmentDistance(p, line.fStart, line.fEnd));
            return;
        }
        const TExtPoint c = arc->Centre();
        double turn = std::atan2(p.Y - c.Y, p.X - c.X) + kPi / 2 - arc->fStartAngle;
        turn -= 2 * kPi * std::floor(turn / (2 * kPi));
        if (arc->fSweep >= 2 * kPi || turn <= arc->fSweep)
            best = std::min(best, std::fabs(std::hypot(p.X - c.X, p.Y - c.Y) - arc->fRadius));
        else
            best = std::min({best, PointDistance(p, arc->fStart), PointDistance(p, arc->fEnd)});
    });
    return best;
}

// Rides at 25 frames a second for the given time, checking every eye
// against the rail lines of the pieces the route holds; returns the eyes.
std::vector<TDPoint> RideAndCheck(TCabRide& cab, double seconds) {
    std::vector<TDPoint> eyes;
    for (int frame = 0; frame <= int(seconds * 25); ++frame) {
        if (frame > 0) cab.Advance(1.0 / 25);
        const TDPoint eye = cab.View().Eye;
        double nearest = INFINITY;
        for (const TRideLeg& leg : cab.Route().Legs())
            nearest = std::min(nearest, DistanceToRails(*leg.Piece, {eye.X, eye.Y}));
        EXPECT_LE(nearest, 1.0) << "frame " << frame << " at " << eye.X << "," << eye.Y;
        eyes.push_back(eye);
    }
    return eyes;
}

double Yaw(const TCabView& v) { return std::atan2(v.Look.Y - v.Eye.Y, v.Look.X - v.Eye.X); }

TEST_F(Ride, RoundTheOvalBackToTheStart) {
    tk3dw::WTrackLayoutIndex index;
    tk3dw::TrackLayoutDocument(&index);
    auto doc = LoadLayoutFromMemory(tk3dw::TrackLayoutFile(false, false), "oval.tkl");
    const TSchiene& start = Piece(*doc, 0);

    TRideRoute route(start);
    route.ExtendTo(kOvalLength + 1);
    ASSERT_GE(route.Legs().size(), 19u);
    EXPECT_EQ(route.Legs()[18].Piece, &start);
    EXPECT_NEAR(route.Legs()[18].Start, kOvalLength, 0.05);
    const TDPoint a = route.PointAt(0), b = route.PointAt(route.Legs()[18].Start);
    EXPECT_NEAR(a.X, b.X, 1e-6);
    EXPECT_NEAR(a.Y, b.Y, 1e-6);
    EXPECT_DOUBLE_EQ(a.Z, kRailHeadLift);
    EXPECT_FALSE(route.Ended());

    // Twice round at 60 km/h: the eye stays over the rails at the cab's
    // height and turns smoothly through the curves.
    TCabRide cab(start, kScale);
    cab.SetSpeed(60);
    const TCabView first = cab.View();
    EXPECT_NEAR(first.Eye.Z, kRailHeadLift + kEye, 1e-9);
    const double lap = kOvalLength / ModelMmPerSecond(60, kScale);
    RideAndCheck(cab, 2 * lap);
    const double twice = 2 * route.Legs()[18].Start;
    cab.Advance((twice - cab.Position()) / ModelMmPerSecond(60, kScale));
    EXPECT_NEAR(cab.Position(), twice, 1e-6);
    EXPECT_NEAR(cab.View().Eye.X, first.Eye.X, 1e-6);
    EXPECT_NEAR(cab.View().Eye.Y, first.Eye.Y, 1e-6);
    // The route behind the cab is forgotten as it goes.
    EXPECT_LT(cab.Route().Legs().size(), 19u);

    // At N gauge the cab stays where it was, its eye lower.
    cab.SetScale(160);
    EXPECT_NEAR(cab.Position(), twice, 1e-6);
    EXPECT_NEAR(cab.View().Eye.Z, kRailHeadLift + kCabEyeHeight * 1000 / 160, 1e-9);
}

TEST_F(Ride, TheViewTurnsSmoothly) {
    auto doc = LoadLayoutFromMemory(tk3dw::TrackLayoutFile(false, false), "oval.tkl");
    for (double kmh : {20.0, 80.0, 200.0}) {
        TCabRide cab(Piece(*doc, 0), kScale);
        cab.SetSpeed(kmh);
        double last = Yaw(cab.View()), largest = 0;
        for (int frame = 0; frame < 2000 && cab.Position() < kOvalLength; ++frame) {
            cab.Advance(1.0 / 25);
            double turn = Yaw(cab.View()) - last;
            turn -= 2 * kPi * std::round(turn / (2 * kPi));
            largest = std::max(largest, std::fabs(turn));
            last = Yaw(cab.View());
        }
        // A curve of 360 mm turns the track by the distance run over the
        // radius; looking ahead, the view turns by no more than that.
        EXPECT_LE(largest, ModelMmPerSecond(kmh, kScale) / 25 / 360 * 1.05) << kmh;
        EXPECT_GT(largest, 0) << kmh;
    }
    TCabRide cab(Piece(*doc, 0), kScale);
    cab.SetSpeed(20);
    const double slow = cab.LookAhead();
    cab.SetSpeed(120);
    EXPECT_GT(cab.LookAhead(), slow);
}

TEST_F(Ride, TurnoutFollowsItsFirstRouteThenTheOther) {
    tk3dw::WTrackLayoutIndex index;
    tk3dw::TrackLayoutDocument(&index);
    auto doc = LoadLayoutFromMemory(tk3dw::TrackLayoutFile(false, false), "oval.tkl");
    const TSchiene& turnout = Piece(*doc, index.turnout);

    TRideRoute route(Piece(*doc, 0));
    route.ExtendTo(600);
    ASSERT_GE(route.Legs().size(), 3u);
    EXPECT_EQ(route.Legs()[1].Piece, &turnout);
    EXPECT_TRUE(route.Legs()[1].Facing);
    EXPECT_EQ(route.Legs()[2].Piece, &Piece(*doc, index.turnout + 1));

    // Switched: into the branch, up its two rising straights, and to a stop
    // where it meets the turntable, which has no route.
    ASSERT_TRUE(route.SwitchNextTurnout(0));
    route.ExtendTo(1e6);
    ASSERT_EQ(route.Legs().size(), 4u);
    EXPECT_EQ(route.Legs()[1].Piece, &turnout);
    EXPECT_EQ(route.Legs()[2].Piece, &Piece(*doc, index.rising));
    EXPECT_EQ(route.Legs()[3].Piece, &Piece(*doc, index.rising + 1));
    EXPECT_TRUE(route.Ended());
    EXPECT_NEAR(route.PointAt(route.Length()).Z, 30 + kRailHeadLift, 1e-9);
    EXPECT_NEAR(route.PointAt(route.Legs()[3].Start).Z, 15 + kRailHeadLift, 1e-9);

    // Switched again: the straight route once more.
    ASSERT_TRUE(route.SwitchNextTurnout(0));
    route.ExtendTo(600);
    EXPECT_EQ(route.Legs()[2].Piece, &Piece(*doc, index.turnout + 1));

    // Once the cab has passed the turnout, the next one ahead is the same
    // turnout a lap later.
    EXPECT_TRUE(route.SwitchNextTurnout(route.Legs()[2].Start));
    route.ExtendTo(kOvalLength + 600);
    ASSERT_GE(route.Legs().size(), 21u);
    EXPECT_EQ(route.Legs()[19].Piece, &turnout);
    EXPECT_EQ(route.Legs()[20].Piece, &Piece(*doc, index.rising));

    // Riding into the branch, the cab stops at its end with the eye on the
    // rails and looking on past the end.
    TCabRide cab(Piece(*doc, 0), kScale);
    ASSERT_TRUE(cab.SwitchNextTurnout());
    cab.SetSpeed(100);
    RideAndCheck(cab, 30);
    EXPECT_TRUE(cab.AtEnd());
    const TCabView end = cab.View();
    EXPECT_NEAR(end.Eye.Z, 30 + kRailHeadLift + kEye, 1e-9);
    EXPECT_NEAR(std::hypot(end.Look.X - end.Eye.X, end.Look.Y - end.Eye.Y), cab.LookAhead(), 1);
}

TEST_F(Ride, HelixClimbsIntoAFlex) {
    using tk3dw::WFlex;
    WFlex helix = tk3dw::HelixTrack(300, 2, kPi / 2, {.x = 1000, .y = -1000, .rise = 150});
    WFlex flex = tk3dw::FixedFlexTrack({{0, 0}, {100, 20}, {200, 60}, {300, 120}},
                                       tk3dw::ContinueAt(helix, 1));
    tk3dw::Connect(helix, 0, 1, flex, 1, 0);
    tk3dw::WDocument d;
    for (const WFlex* f : {&helix, &flex}) d.objects.push_back(tk3dw::FlexWriter(*f));
    auto doc = LoadLayoutFromMemory(tk3dw::LayoutFile(d), "helix.tkl");

    TCabRide cab(Piece(*doc, 0), kScale);
    cab.SetSpeed(80);
    const std::vector<TDPoint> eyes = RideAndCheck(cab, 120);
    EXPECT_TRUE(cab.AtEnd());
    for (size_t i = 1; i < eyes.size(); ++i) ASSERT_GE(eyes[i].Z, eyes[i - 1].Z - 1e-9) << i;
    EXPECT_NEAR(eyes.front().Z, kRailHeadLift + kEye, 1e-9);
    EXPECT_NEAR(eyes.back().Z, 150 + kRailHeadLift + kEye, 1e-9);
    // Half-way round the helix's 2.25 turns it has climbed half its height.
    const double helixLength = (4 * kPi + kPi / 2) * 300;
    EXPECT_NEAR(cab.Route().PointAt(helixLength / 2).Z, 75 + kRailHeadLift, 0.5);

    // Backwards from the flex's far end, down the helix.
    TRideRoute down(Piece(*doc, 1), true);
    down.ExtendTo(1e6);
    ASSERT_EQ(down.Legs().size(), 2u);
    EXPECT_NEAR(down.PointAt(0).Z, 150 + kRailHeadLift, 1e-9);
    EXPECT_NEAR(down.PointAt(down.Length()).Z, kRailHeadLift, 1e-9);
}

// Pieces built in memory, joined as a hostile file may join them.
class HostileRide : public tracktest::TrackTest {
protected:
    std::unique_ptr<TSchiene> Straight(TExtPoint a, TExtPoint b) {
        auto piece = tracktest::Piece({0, 0});
        piece->Point(0).fPosition = a;
        piece->Point(1).fPosition = b;
        tracktest::AddStraight(*piece, a, b);
        EXPECT_TRUE(piece->EnsureTrackState());
        return piece;
    }
    static void Join(TAnschlussPunkt& a, TAnschlussPunkt& b) {
        a.fPartner = &b;
        b.fPartner = &a;
    }
};

TEST_F(HostileRide, LoopsAndGapsEndOrRunBounded) {
    // Pieces without length joined into a ring end the route.
    std::vector<std::unique_ptr<TSchiene>> ring;
    for (int i = 0; i < 3; ++i) ring.push_back(Straight({5, 5}, {5, 5}));
    for (int i = 0; i < 3; ++i) Join(ring[size_t(i)]->Point(1), ring[size_t(i + 1) % 3]->Point(0));
    TRideRoute empty(*ring[0]);
    empty.ExtendTo(100);
    EXPECT_TRUE(empty.Ended());
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_FALSE(empty.SwitchNextTurnout(0));

    // A piece joined to itself runs round for as long as asked.
    auto self = Straight({0, 0}, {100, 0});
    Join(self->Point(1), self->Point(0));
    TCabRide round(*self, kScale);
    round.SetSpeed(kMaxRideSpeed);
    for (int i = 0; i < 100; ++i) round.Advance(1);
    EXPECT_GT(round.Position(), 100 * ModelMmPerSecond(kMaxRideSpeed, kScale) - 1);
    EXPECT_LT(round.Route().Points().size(), 1000u);

    // A line that is no numbers is left out.
    auto broken = tracktest::Piece({0, 0});
    broken->Point(1).fPosition = {100, 0};
    tracktest::AddStraight(*broken, {0, 0}, {50, 0});
    tracktest::AddStraight(*broken, {50, 0}, {100, 0});
    ASSERT_TRUE(broken->EnsureTrackState());
    broken->Lines.Items(1)->fEnd = {NAN, 0};
    TRideRoute gap(*broken);
    EXPECT_TRUE(gap.Ended());
    EXPECT_DOUBLE_EQ(gap.Length(), 50);

    // A piece without states has no route; speeds that are no numbers stop.
    auto bare = tracktest::Piece({0, 0});
    TCabRide none(*bare, kScale);
    EXPECT_TRUE(none.Empty());
    EXPECT_TRUE(none.AtEnd());
    none.SetSpeed(NAN);
    none.Advance(1);
    EXPECT_EQ(none.Speed(), 0);
    EXPECT_EQ(none.View().Eye, TDPoint{});
}

TEST_F(Ride, PicksTheTrackNearestToAPoint) {
    tk3dw::WTrackLayoutIndex index;
    tk3dw::TrackLayoutDocument(&index);
    auto doc = LoadLayoutFromMemory(tk3dw::TrackLayoutFile(false, false), "oval.tkl");
    // Beside points along the routes of the oval's first straight and of
    // the rising straight beyond the turnout's branch, and off the track.
    const TDPoint oval = TRideRoute(Piece(*doc, 0)).PointAt(100);
    const TDPoint branch = TRideRoute(Piece(*doc, index.rising)).PointAt(50);
    struct Case {
        TExtPoint at;
        double within;
        const TSchiene* expected;
    } cases[] = {
        {{oval.X, oval.Y + 3}, 10, &Piece(*doc, 0)},
        {{branch.X + 2, branch.Y - 2}, 10, &Piece(*doc, index.rising)},
        {{oval.X, oval.Y + 30}, 10, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(TrackNearest(*doc, TMatrix4::Identity(), c.at, c.within), c.expected) << c.at.X << "," << c.at.Y;
}

}  // namespace
}  // namespace tk3d
