// Layouts of the generator read back through the reader: joined track
// meets, the demo has what it promises and matches the file in examples/,
// and the random layouts follow their parameters and their seed.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "DemoLayout.h"
#include "RandomLayout.h"
#include "flex/Uebog.h"
#include "layoutfile/ClassRegistry.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "tracks/Module.h"
#include "tracks/RailLines.h"
#include "tracks/Schiene.h"
#include "tracks/Turntables.h"

namespace tk3d::gen {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct TJoints {
    int Joined = 0;
    std::vector<const TAnschlussPunkt*> Open;
};

class GeneratedLayouts : public testing::Test {
protected:
    void SetUp() override { ResetGlobalState(); }
    void TearDown() override { ResetGlobalState(); }

    static std::unique_ptr<TRailList> Load(const std::vector<uint8_t>& bytes) {
        return LoadLayoutFromMemory(bytes, "generated.tkl");
    }

    static std::vector<TSchiene*> Pieces(const TRailList& doc) {
        std::vector<TSchiene*> pieces;
        for (int i = 0; i < doc.Count(); ++i)
            if (auto* piece = dynamic_cast<TSchiene*>(doc.Items(i))) pieces.push_back(piece);
        return pieces;
    }

    // Every pair of joined points lies at one place and height, the track
    // leaving them in opposite directions; the open points are collected.
    static TJoints CheckJoints(const TRailList& doc) {
        TJoints joints;
        for (const TSchiene* piece : Pieces(doc)) {
            for (int p = 0; p < piece->ConnectionCount(); ++p) {
                const TAnschlussPunkt& point = piece->Point(p);
                if (!point.fPartner) {
                    joints.Open.push_back(&point);
                    continue;
                }
                ++joints.Joined;
                const TAnschlussPunkt& other = *point.fPartner;
                const TExtPoint a = point.AbsolutePosition(), b = other.AbsolutePosition();
                EXPECT_LT(std::hypot(a.X - b.X, a.Y - b.Y), 1e-6) << "at " << a.X << ", " << a.Y;
                EXPECT_NEAR(point.fHeight, other.fHeight, 1e-6) << "at " << a.X << ", " << a.Y;
                EXPECT_NEAR(std::remainder(point.fDirection - other.fDirection - kPi, 2 * kPi), 0, 1e-9)
                    << "at " << a.X << ", " << a.Y;
            }
        }
        return joints;
    }
};

TEST_F(GeneratedLayouts, DemoTrackIsClosedAndEndsAtBufferStops) {
    const auto doc = Load(DemoLayoutFile());
    const TJoints joints = CheckJoints(*doc);
    EXPECT_GT(joints.Joined, 200);
    // Plain track ends only at a buffer stop (a short block) or at the
    // turntable's free tracks: the oval closes and no piece is left loose.
    std::vector<TExtPoint> buffers;
    for (const TSchiene* piece : Pieces(*doc))
        if (piece->IsBlockTrack())
            for (int p = 0; p < piece->ConnectionCount(); ++p)
                buffers.push_back(piece->Point(p).AbsolutePosition());
    for (const TAnschlussPunkt* point : joints.Open) {
        if (point->fOwner->IsBlockTrack() || dynamic_cast<const TTurntable*>(point->fOwner)) continue;
        const TExtPoint at = point->AbsolutePosition();
        const bool atBuffer = std::any_of(buffers.begin(), buffers.end(), [&](const TExtPoint& b) {
            return std::hypot(b.X - at.X, b.Y - at.Y) < 1e-6;
        });
        EXPECT_TRUE(atBuffer) << "loose end at " << at.X << ", " << at.Y;
    }
}

TEST_F(GeneratedLayouts, DemoShowsStationTurnoutsBranchAndTurntable) {
    const auto doc = Load(DemoLayoutFile());
    EXPECT_TRUE(GlobalSettings.ShowTies());
    EXPECT_TRUE(GlobalSettings.ShowBallast());
    int turnouts = 0, turntables = 0, rising = 0, ballasted = 0;
    for (const TSchiene* piece : Pieces(*doc)) {
        turnouts += piece->ConnectionCount() == 3;
        turntables += dynamic_cast<const TTurntable*>(piece) != nullptr;
        rising += piece->IsTwoEnded() && piece->Point(1).fHeight > piece->Point(0).fHeight;
        ballasted += piece->HasTrackFlag(TSchiene::kBallastFlag) && piece->HasTrackFlag(TSchiene::kTieFlag);
    }
    EXPECT_EQ(turnouts, 7);  // station 2, crossover 2, sidings 2, branch 1
    EXPECT_EQ(turntables, 1);
    EXPECT_GE(rising, 5);
    EXPECT_GT(ballasted, 100);
    int32_t top = 0, bottom = 0;
    doc->GetHeightRange(top, bottom);
    EXPECT_LE(bottom, 0);
    EXPECT_EQ(top, 90 + 270 + 12);  // the helix's level and the buffer stop on it
    // The layout stands on baseboards whose terrain covers them edge to edge.
    int modules = 0;
    for (int i = 0; i < doc->Count(); ++i) {
        auto* m = dynamic_cast<TRailModule*>(doc->Items(i));
        if (!m) continue;
        ++modules;
        const TDelaunay& t = *m->fTerrain;
        const std::vector<TPoint>& c = m->Outline().Items();
        double area = 0;
        for (int32_t k = 1; k <= t.fTriangleCount; ++k) {
            const dTriangle& tr = t.fTriangles[size_t(k)];
            const dVertex &a = t.Vertex(tr.V0), &b = t.Vertex(tr.V1), &d = t.Vertex(tr.V2);
            area += std::fabs(double(b.X - a.X) * (d.Y - a.Y) - double(d.X - a.X) * (b.Y - a.Y)) / 2;
        }
        EXPECT_DOUBLE_EQ(area, double(c[2].X - c[0].X) * (c[2].Y - c[0].Y));
        EXPECT_EQ(m->Shapes.Count(), 24u);  // four walls
    }
    EXPECT_GE(modules, 1);
}

TEST_F(GeneratedLayouts, DemoArticlesAreModelsOfEveryPrimitiveFamily) {
    const auto doc = Load(DemoLayoutFile());
    std::set<std::string> classes;
    doc->ForEachObject([&](TBasicRailObject& o) {
        if (auto* article = dynamic_cast<TRailObject*>(&o))
            for (size_t i = 0; i < article->Shapes.Count(); ++i) classes.insert(StreamClassName(article->Shapes.Item(i)));
    });
    for (const char* c : {"T3DLinie", "T3DSquare", "T3DKreis", "T3DKugel", "T3DZylinder", "T3DEllipticZylinder",
                          "T3DTeilKugel", "T3DSchale", "T3DTeilZylinder", "T3DRohrSegment", "T3DBogenZylinder",
                          "T3DText"})
        EXPECT_TRUE(classes.count(c)) << c;
}

// The ground of a layout's modules: the height under a place, from the
// terrain triangle that holds it; triangles are found through a grid.
class TGround {
public:
    explicit TGround(const TRailList& doc) {
        for (int i = 0; i < doc.Count(); ++i)
            if (auto* m = dynamic_cast<TRailModule*>(doc.Items(i)); m && m->fTerrain) {
                const TDelaunay& t = *m->fTerrain;
                for (int32_t k = 1; k <= t.fTriangleCount; ++k) {
                    TTriangle tr;
                    const dTriangle& d = t.fTriangles[size_t(k)];
                    for (int c = 0; c < 3; ++c) {
                        const dVertex& v = t.Vertex(c == 0 ? d.V0 : c == 1 ? d.V1 : d.V2);
                        tr.v[c] = {v.X + m->Position.X, v.Y + m->Position.Y, double(v.Z)};
                    }
                    const auto [x0, x1] = std::minmax({tr.v[0].X, tr.v[1].X, tr.v[2].X});
                    const auto [y0, y1] = std::minmax({tr.v[0].Y, tr.v[1].Y, tr.v[2].Y});
                    fTriangles.push_back(tr);
                    for (int64_t cx = Cell(x0); cx <= Cell(x1); ++cx)
                        for (int64_t cy = Cell(y0); cy <= Cell(y1); ++cy)
                            fCells[{cx, cy}].push_back(fTriangles.size() - 1);
                }
            }
    }

    std::optional<double> At(double x, double y) const {
        const auto cell = fCells.find({Cell(x), Cell(y)});
        if (cell == fCells.end()) return std::nullopt;
        for (size_t k : cell->second) {
            const TDPoint* v = fTriangles[k].v;
            const double det = (v[1].Y - v[2].Y) * (v[0].X - v[2].X) + (v[2].X - v[1].X) * (v[0].Y - v[2].Y);
            if (det == 0) continue;
            const double a = ((v[1].Y - v[2].Y) * (x - v[2].X) + (v[2].X - v[1].X) * (y - v[2].Y)) / det;
            const double b = ((v[2].Y - v[0].Y) * (x - v[2].X) + (v[0].X - v[2].X) * (y - v[2].Y)) / det;
            const double c = 1 - a - b;
            if (a >= -1e-9 && b >= -1e-9 && c >= -1e-9) return a * v[0].Z + b * v[1].Z + c * v[2].Z;
        }
        return std::nullopt;
    }

private:
    struct TTriangle {
        TDPoint v[3];
    };
    static int64_t Cell(double v) { return int64_t(std::floor(v / 100)); }
    std::vector<TTriangle> fTriangles;
    std::map<std::pair<int64_t, int64_t>, std::vector<size_t>> fCells;
};

// Where a rail line of a piece runs at fraction t of its length, moved
// `side` millimetres to its left; absolute coordinates.
TExtPoint OnRailLine(const TSchiene& piece, const TGeradeSchienenLinie& line, double t, double side) {
    TExtPoint p;
    if (auto* arc = dynamic_cast<const TBogenSchienenLinie*>(&line)) {
        const TExtPoint c = arc->Centre();
        const double a = arc->fStartAngle + arc->fSweep * t, r = arc->fRadius - side;
        p = {c.X + r * std::sin(a), c.Y - r * std::cos(a)};
    } else {
        const double dx = line.fEnd.X - line.fStart.X, dy = line.fEnd.Y - line.fStart.Y;
        const double length = std::hypot(dx, dy);
        p = {line.fStart.X + dx * t, line.fStart.Y + dy * t};
        if (length > 0) p = {p.X - dy / length * side, p.Y + dx / length * side};
    }
    return {p.X + piece.Position.X, p.Y + piece.Position.Y};
}

// Nothing of the ground may rise over a track's bed, across its whole
// width and along its whole length (the hills once buried the climbing
// branch's ballast and ties); track laid on the ground meets the ground.
TEST_F(GeneratedLayouts, DemoGroundKeepsBelowTheTrackBeds) {
    const auto doc = Load(DemoLayoutFile());
    const TGround ground(*doc);
    int checked = 0;
    for (const TSchiene* piece : Pieces(*doc)) {
        if (piece->ConnectionCount() == 0) continue;
        const double depth = piece->BallastShown() ? piece->fBallastHeight : 0;
        const double half = piece->fTrackWidth / 2 + (piece->BallastShown() ? piece->fBallastWidth / 2.0 : 0);
        for (int i = 0; i < piece->Lines.Count(); ++i) {
            auto* line = dynamic_cast<const TGeradeSchienenLinie*>(piece->Lines.Items(i));
            if (!line) continue;
            const auto* arc = dynamic_cast<const TBogenSchienenLinie*>(line);
            const double length = arc ? std::abs(arc->fRadius * arc->fSweep)
                                      : std::hypot(line->fEnd.X - line->fStart.X, line->fEnd.Y - line->fStart.Y);
            // Heights as the track is drawn: from point 0 to point 1 along
            // the line of a two-ended piece, level at point 0 on any other.
            const double h0 = piece->Point(0).fHeight + (piece->IsTwoEnded() ? 0 : line->fHeightOffset);
            const double h1 = piece->IsTwoEnded() ? piece->Point(1).fHeight : h0;
            const int n = std::max(2, int(std::ceil(length / 10)));
            for (int k = 0; k <= n; ++k) {
                const double t = double(k) / n, bottom = h0 + (h1 - h0) * t - depth;
                for (double side : {-half, 0.0, half}) {
                    const TExtPoint p = OnRailLine(*piece, *line, t, side);
                    const std::optional<double> z = ground.At(p.X, p.Y);
                    if (!z) continue;
                    ++checked;
                    EXPECT_LE(*z, bottom + 1e-6) << "at " << p.X << ", " << p.Y;
                    // Level ballasted track on the board lies on the ground
                    // (track raised beside it stands above its shoulder,
                    // and a block beside a track may stand on that shoulder).
                    if (side == 0 && depth > 0 && h0 == h1 && h0 <= 0)
                        EXPECT_GE(*z, bottom - 8) << "at " << p.X << ", " << p.Y;
                }
            }
        }
    }
    EXPECT_GT(checked, 10000);
}

// The demo in examples/ is what the generator writes now: regenerate it
// with examples/make-demo.sh when this fails.
TEST_F(GeneratedLayouts, ExampleFileIsTheGeneratedDemo) {
    std::ifstream in(TK3D_SOURCE_DIR "/examples/demo.tkl", std::ios::binary);
    ASSERT_TRUE(in) << "examples/demo.tkl is missing";
    const std::vector<uint8_t> stored{std::istreambuf_iterator<char>(in), {}};
    EXPECT_TRUE(stored == DemoLayoutFile());
}

TEST_F(GeneratedLayouts, RandomTrackIsJoinedWhereItMeets) {
    TRandomLayoutParams params;
    params.Pieces = 2000;
    params.Turnouts = 0.15;
    params.Crossings = 0.05;
    params.Slopes = 0.5;
    params.Blocks = 0.2;
    params.Flex = 0.2;
    const auto doc = Load(RandomLayoutFile(params));
    ASSERT_EQ(Pieces(*doc).size(), size_t(params.Pieces));
    const TJoints joints = CheckJoints(*doc);
    // Runs of 40 pieces, each joined to the one before.
    EXPECT_EQ(joints.Joined, 2 * (params.Pieces - params.Pieces / 40));
}

// As the planner's files do, pieces carry their routes: one per rail line,
// from the point at its start to the point at its end; turntables none.
TEST_F(GeneratedLayouts, PiecesStoreTheirRoutes) {
    TRandomLayoutParams params;
    params.Pieces = 600;
    params.Turnouts = 0.2;
    params.Crossings = 0.1;
    const auto random = Load(RandomLayoutFile(params));
    const auto demo = Load(DemoLayoutFile());
    for (const TRailList* doc : {random.get(), demo.get()}) {
        for (const TSchiene* piece : Pieces(*doc)) {
            if (dynamic_cast<const TTurntable*>(piece)) {
                EXPECT_EQ(piece->fStates, nullptr);
                continue;
            }
            // A flex joins its two points.
            if (piece->IsFlex()) {
                ASSERT_NE(piece->fStates, nullptr);
                ASSERT_EQ(piece->fStates->Count(), 1);
                EXPECT_EQ(piece->fStates->Items(0)->fFrom, &piece->Point(0));
                EXPECT_EQ(piece->fStates->Items(0)->fTo, &piece->Point(1));
                continue;
            }
            ASSERT_NE(piece->fStates, nullptr);
            ASSERT_EQ(piece->fStates->Count(), piece->Lines.Count());
            for (int i = 0; i < piece->fStates->Count(); ++i) {
                const TTrackState& state = *piece->fStates->Items(i);
                ASSERT_NE(state.fFrom, nullptr);
                ASSERT_NE(state.fTo, nullptr);
                ASSERT_EQ(state.fLines.Lines.size(), 1u);
                const TGeradeLinie& line = *state.fLines.Lines[0];
                EXPECT_LT(PointDistance(line.fStart, state.fFrom->fPosition), 1e-6);
                EXPECT_LT(PointDistance(line.fEnd, state.fTo->fPosition), 1e-6);
            }
        }
    }
}

TEST_F(GeneratedLayouts, RandomLayoutsFollowTheirParameters) {
    TRandomLayoutParams params;
    params.Pieces = 4000;
    params.Curves = 0.3;
    params.Turnouts = 0.1;
    params.Crossings = 0.05;
    params.Layers = 5;
    params.Labels = 0.25;
    params.Blocks = 0.5;
    params.Slopes = 0;
    const auto doc = Load(RandomLayoutFile(params));
    int turnouts = 0, crossings = 0, labelled = 0, blocks = 0;
    std::set<int32_t> layers;
    for (const TSchiene* piece : Pieces(*doc)) {
        turnouts += piece->ConnectionCount() == 3;
        crossings += piece->ConnectionCount() == 4;
        labelled += piece->Labels.Count() == 2;
        blocks += piece->IsBlockTrack();
        layers.insert(piece->Layer);
        for (int p = 0; p < piece->ConnectionCount(); ++p) EXPECT_EQ(piece->Point(p).fHeight, 0);
    }
    // Shares within a few standard deviations.
    EXPECT_NEAR(turnouts, 400, 80);
    EXPECT_NEAR(crossings, 200, 60);
    EXPECT_NEAR(labelled, 1000, 120);
    EXPECT_NEAR(blocks, 2000, 700);  // decided per run of 40
    EXPECT_EQ(layers, (std::set<int32_t>{0, 1, 2, 3, 4}));
    // Every layer used is visible, so every piece is drawn with its ballast.
    for (int32_t layer : layers) EXPECT_TRUE(GlobalSettings.VisibleLayers().Contains(layer));
}

// The flex share is spread over the three kinds of flex.
TEST_F(GeneratedLayouts, RandomFlexOfEveryKind) {
    TRandomLayoutParams params;
    params.Pieces = 1200;
    params.Flex = 0.4;
    const auto doc = Load(RandomLayoutFile(params));
    std::map<uint8_t, int> kinds;
    for (const TSchiene* piece : Pieces(*doc))
        if (piece->IsFlex()) ++kinds[dynamic_cast<const TVorbildUeBog*>(piece) ? 0 : piece->ObjectKind()];
    const int flex = kinds[0] + kinds[okFlexGleis] + kinds[okFlex];
    EXPECT_NEAR(flex, 480, 80);
    for (uint8_t kind : {uint8_t(0), uint8_t(okFlexGleis), uint8_t(okFlex)}) EXPECT_GT(kinds[kind], flex / 5) << int(kind);
}

TEST_F(GeneratedLayouts, SameSeedSameBytesOtherSeedOtherLayout) {
    TRandomLayoutParams params;
    params.Pieces = 300;
    params.Seed = 42;
    const std::vector<uint8_t> first = RandomLayoutFile(params);
    EXPECT_TRUE(first == RandomLayoutFile(params));
    params.Seed = 43;
    EXPECT_FALSE(first == RandomLayoutFile(params));
    EXPECT_TRUE(DemoLayoutFile() == DemoLayoutFile());
}

TEST(RandomLayoutParams, RejectsWhatCannotBeLaid) {
    const struct {
        const char* name;
        void (*change)(TRandomLayoutParams&);
    } cases[] = {
        {"no pieces", [](TRandomLayoutParams& p) { p.Pieces = 0; }},
        {"too many pieces", [](TRandomLayoutParams& p) { p.Pieces = kMaxRandomPieces + 1; }},
        {"negative share", [](TRandomLayoutParams& p) { p.Slopes = -0.1; }},
        {"share above 1", [](TRandomLayoutParams& p) { p.Labels = 1.5; }},
        {"NaN share", [](TRandomLayoutParams& p) { p.Blocks = std::nan(""); }},
        {"kinds above 1",
         [](TRandomLayoutParams& p) { p.Curves = 0.6, p.Turnouts = 0.3, p.Crossings = 0.2; }},
        {"kinds with flex above 1", [](TRandomLayoutParams& p) { p.Curves = 0.6, p.Flex = 0.5; }},
        {"no layers", [](TRandomLayoutParams& p) { p.Layers = 0; }},
        {"too many layers", [](TRandomLayoutParams& p) { p.Layers = 257; }},
    };
    EXPECT_EQ(CheckParams({}), "");
    for (const auto& c : cases) {
        TRandomLayoutParams p;
        c.change(p);
        EXPECT_NE(CheckParams(p), "") << c.name;
        EXPECT_THROW(RandomPlan(p), std::invalid_argument) << c.name;
    }
}

}  // namespace
}  // namespace tk3d::gen
