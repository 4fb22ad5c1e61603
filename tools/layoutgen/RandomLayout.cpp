/*
 * Generates a random track plan from parameters and writes it as a layout file. CheckParams
 * rejects bad parameters, and RandomPlan splits the pieces into runs of at most kRunLength. Each
 * run is laid by one TRunLayer in its own square of a near-square grid, each piece joined to the
 * end the previous one left. One generator seeded with params.Seed makes every choice.
 * RandomLayoutFile adds drawings, baseboards, a catenary along each run and articles.
 */
#include "RandomLayout.h"

#include "ArticleModels.h"
#include "Baseboards.h"

#include <cmath>
#include <stdexcept>

#include "FlexPieces.h"
#include "CatenaryLine.h"
#include "DemoExtras.h"
#include "PlanDrawings.h"
#include "SplitMix.h"

namespace tk3d::gen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180;
// Each run of track stays near the middle of its own square.
constexpr int32_t kRunLength = 40;
constexpr double kCell = 4000;
// Slopes climb and fall at this grade between the board and the highest level.
constexpr double kGrade = 0.03;
constexpr double kHighest = 150;

constexpr double kStraightLengths[] = {100, 150, 200, 230};
constexpr double kCurveRadii[] = {360, 420, 500, 600};
constexpr double kCurveSweeps[] = {15 * kDegree, 30 * kDegree};
constexpr double kCrossingAngles[] = {15 * kDegree, 30 * kDegree};
constexpr TTurnoutShape kTurnout;
// The baseboards reach this far beyond the track.
constexpr double kBoardMargin = 200;

// A closed range; NaN fails both comparisons and is rejected.
bool IsShare(double v) { return v >= 0 && v <= 1; }

enum class TPieceKind { Straight, Curve, Turnout, Crossing, Flex };

class TRunLayer {
public:
    // Parameters and plan are held by reference, so both must outlive the layer.
    TRunLayer(const TRandomLayoutParams& params, TTrackPlan& plan)
        : fParams(params), fPlan(plan), fRng(params.Seed) {}

    // Run r sits in column r % gridSide and row r / gridSide, with rows going down in negative Y;
    // with gridSide 3, run 4 is centred at (6000, -6000).
    void LayRun(int32_t run, int32_t pieces, int32_t gridSide) {
        fCentreX = (run % gridSide + 0.5) * kCell;
        fCentreY = -(run / gridSide + 0.5) * kCell;
        // The style is reset per run, so a whole run is either blocks or ordinary track.
        fStyle = {};
        fStyle.block = fRng.Chance(fParams.Blocks);
        if (fStyle.block) fStyle.fillColor = 0x00A0A0A0;
        // The run starts within a quarter cell of the square's centre, with a random heading and,
        // if the slope chance hits, a random height.
        tk3dw::WPlacement at{.x = fCentreX + fRng.Range(-kCell / 4, kCell / 4),
                             .y = fCentreY + fRng.Range(-kCell / 4, kCell / 4),
                             .angle = fRng.Range(-kPi, kPi),
                             .height = fRng.Chance(fParams.Slopes) ? fRng.Range(0, kHighest) : 0};
        TTrackEnd end;
        // The first piece starts at the random placement; each later one at the end the previous
        // piece left open.
        for (int32_t i = 0; i < pieces; ++i) {
            if (end.Piece >= 0) at = fPlan.Beyond(end);
            end = LayPiece(at, end);
        }
    }

private:
    // Cumulative thresholds: with turnouts 0.1, crossings 0.05, curves 0.3 and flex 0.1, r = 0.12
    // gives a crossing, 0.5 flex and 0.6 a straight. CheckParams keeps the sum at most 1, so
    // straights take the rest.
    TPieceKind ChooseKind() {
        const double r = fRng.Uniform();
        if (r < fParams.Turnouts) return TPieceKind::Turnout;
        if (r < fParams.Turnouts + fParams.Crossings) return TPieceKind::Crossing;
        if (r < fParams.Turnouts + fParams.Crossings + fParams.Curves) return TPieceKind::Curve;
        if (r < fParams.Turnouts + fParams.Crossings + fParams.Curves + fParams.Flex) return TPieceKind::Flex;
        return TPieceKind::Straight;
    }

    // Turns towards the middle of the square when the track heads away
    // from it, otherwise either way.
    int TurnSide(const tk3dw::WPlacement& at) {
        const double dx = fCentreX - at.x, dy = fCentreY - at.y;
        // The bearing to the centre minus the heading, wrapped into [-π, π]; a positive value
        // means the centre lies to the left.
        const double off = std::remainder(std::atan2(dy, dx) - at.angle, 2 * kPi);
        // Steers only when more than a quarter cell out and heading over 60° away: 1500 mm east of
        // the centre heading north, off is π/2, so it turns left (+1) towards the centre.
        if (std::hypot(dx, dy) > kCell / 4 && std::fabs(off) > kPi / 3) return off > 0 ? 1 : -1;
        return fRng.Chance(0.5) ? 1 : -1;
    }

    // How much a piece of this length rises or falls, keeping the track
    // between the board and the highest level.
    double Rise(const tk3dw::WPlacement& at, double length) {
        // At height 148 a 200 mm piece would reach 154, above kHighest, so it falls 6 instead;
        // near 0 it must climb.
        if (!fRng.Chance(fParams.Slopes)) return 0;
        const double rise = kGrade * length;
        if (at.height + rise > kHighest) return -rise;
        if (at.height - rise < 0) return rise;
        return fRng.Chance(0.5) ? rise : -rise;
    }

    // Entry point 0 is joined to `from`; the end at `exit` is what the next piece continues from.
    TTrackEnd LayPiece(tk3dw::WPlacement at, TTrackEnd from) {
        tk3dw::WTrack piece;
        int32_t exit = 1;
        switch (ChooseKind()) {
            case TPieceKind::Straight: {
                const double length = fRng.Pick(kStraightLengths);
                at.rise = Rise(at, length);
                piece = tk3dw::StraightTrack(length, at, fStyle);
                break;
            }
            case TPieceKind::Curve: {
                const double radius = fRng.Pick(kCurveRadii), sweep = fRng.Pick(kCurveSweeps);
                // A curve's rise is based on its arc length.
                at.rise = Rise(at, radius * sweep);
                piece = tk3dw::CurveTrack(radius, TurnSide(at) * sweep, at, fStyle);
                break;
            }
            case TPieceKind::Turnout:
                piece = FacingTurnout(kTurnout, at, fRng.Chance(0.5) ? 1 : -1, fStyle);
                // Now and then the run goes on along the branch.
                if (fRng.Chance(0.3)) exit = 2;
                break;
            case TPieceKind::Crossing:
                piece = tk3dw::CrossingTrack(230, fRng.Pick(kCrossingAngles), at, fStyle);
                break;
            case TPieceKind::Flex:
                at.rise = Rise(at, 300);
                piece = RandomFlex(fRng, at, TurnSide(at), fStyle);
                break;
        }
        // Uniform over 0 to Layers - 1; CheckParams guarantees at least one layer.
        piece.layer = int32_t(fRng.Below(uint32_t(fParams.Layers)));
        if (fRng.Chance(fParams.Labels)) Label(piece);
        return fPlan.Lay(std::move(piece), from, 0, exit);
    }

    void Label(tk3dw::WTrack& piece) {
        // Numbered by the pieces already in the plan: with 12 laid, this piece becomes G1012.
        const std::string number = "G" + std::to_string(1000 + fPlan.Count());
        piece.text1 = number;
        piece.text2 = "Gleis " + number;
        piece.labels.push_back({.text = number, .kind = 1, .align = 4113});
        piece.labels.push_back({.text = piece.text2, .offsetY = 53, .kind = 0, .align = 17});
    }

    const TRandomLayoutParams& fParams;
    TTrackPlan& fPlan;
    TSplitMix fRng;
    tk3dw::WTrackStyle fStyle;
    double fCentreX = 0, fCentreY = 0;
};

}  // namespace

// Answers the first problem found as text, or an empty string when the parameters are usable.
std::string CheckParams(const TRandomLayoutParams& p) {
    if (p.Pieces < 1 || p.Pieces > kMaxRandomPieces)
        return "the number of pieces must lie between 1 and " + std::to_string(kMaxRandomPieces);
    for (double share : {p.Curves, p.Turnouts, p.Crossings, p.Slopes, p.Labels, p.Blocks, p.Flex})
        if (!IsShare(share)) return "every share must lie between 0 and 1";
    if (p.Curves + p.Turnouts + p.Crossings + p.Flex > 1)
        return "curves, turnouts, crossings and flex add up to more than 1";
    if (p.Layers < 1 || p.Layers > 256) return "the number of layers must lie between 1 and 256";
    if (p.Articles < 0 || p.Articles > kMaxRandomArticles)
        return "the number of articles must lie between 0 and " + std::to_string(kMaxRandomArticles);
    return {};
}

TTrackPlan RandomPlan(const TRandomLayoutParams& params) {
    // Any problem from CheckParams is thrown as std::invalid_argument carrying its text.
    if (const std::string problem = CheckParams(params); !problem.empty())
        throw std::invalid_argument(problem);
    TTrackPlan plan;
    // Ceiling division: 100 pieces make 3 runs, and ceil(sqrt(3)) = 2 gives a 2 by 2 grid.
    const int32_t runs = (params.Pieces + kRunLength - 1) / kRunLength;
    const auto side = int32_t(std::ceil(std::sqrt(double(runs))));
    TRunLayer layer(params, plan);
    for (int32_t run = 0; run < runs; ++run)
        layer.LayRun(run, std::min(kRunLength, params.Pieces - run * kRunLength), side);
    return plan;
}

std::vector<uint8_t> RandomLayoutFile(const TRandomLayoutParams& params) {
    const TTrackPlan plan = RandomPlan(params);
    TPlanLook look;
    look.ShowTies = params.ShowTies;
    look.ShowBallast = params.ShowBallast;
    look.Layers = params.Layers;
    for (int32_t n = 0; n < params.Layers; ++n) look.LayerNames[n] = "Ebene " + std::to_string(n);
    TDrawingObjects drawings;
    // Without drawings the font list stays empty.
    if (params.Drawings) drawings = PlanDrawings(PlanExtent(plan));
    {
        // Baseboards are built for every plan, seeded like the layout, and put ahead of every
        // other object.
        std::vector<tk3dw::WObjectWriter> boards = Baseboards(PlanBoards(plan, kBoardMargin, params.Seed));
        drawings.Objects.insert(drawings.Objects.begin(), boards.begin(), boards.end());
    }
    TCatenaryObjects catenary;
    if (params.Catenary) {
        // A mast at the start of every piece of a run, on the left.
        for (int32_t first = 0; first < plan.Count(); first += kRunLength) {
            std::vector<TLinePoint> points;
            for (int32_t i = first; i < std::min(plan.Count(), first + kRunLength); ++i) {
                tk3dw::WPlacement at = plan.Beyond({i, 0});
                at.angle += kPi;  // along the track, not away from the piece
                points.push_back({at, 70});
            }
            // Each run gets an open line; its wires are appended to those of earlier runs.
            AddCatenaryLine(points, false, catenary);
        }
        drawings.Objects.insert(drawings.Objects.end(), catenary.Masts.begin(), catenary.Masts.end());
    }
    for (auto& article : RandomArticles(params.Articles, params.Seed)) drawings.Objects.push_back(std::move(article));
    // Fonts and wires go into the document itself rather than into the object list.
    return PlanFile(plan, look, drawings.Objects, [&](tk3dw::WDocument& d) {
        d.fonts = drawings.Fonts;
        d.catenary = catenary.Wires;
    });
}

}  // namespace tk3d::gen
