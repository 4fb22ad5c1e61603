// Shared helpers of the track tests: pieces built in memory, and the
// recorded display list cut into its Begin/End blocks.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "layoutfile/GlobalState.h"
#include "obj3d/GL.h"
#include "tracks/RailLines.h"
#include "tracks/Schiene.h"

namespace tk3d::tracktest {

// A piece with points at the given heights (all at the origin unless
// placed) and no lines yet.
inline std::unique_ptr<TSchiene> Piece(std::initializer_list<double> heights) {
    // Every piece gets the same fixed widths, colours and divisor, with both the tie and the
    // ballast flag set, so the tests can look for blocks drawn in these known colours.
    auto piece = std::make_unique<TSchiene>();
    piece->fTrackWidth = 30;
    piece->fFillColor = 0x00C0C0C0;
    piece->fTieColor = 0x00004080;
    piece->Color = 0x000000FF;
    piece->fFlags = TSchiene::kTieFlag | TSchiene::kBallastFlag;
    piece->fBallastWidth = 10;
    piece->fBallastHeight = 5;
    piece->fLengthDivisor = 1;
    for (double h : heights) {
        auto p = std::make_unique<TAnschlussPunkt>();
        p->fHeight = h;
        // The owner pointer stays valid after `return piece`, because moving the unique_ptr out
        // does not move the piece it points to.
        p->fOwner = piece.get();
        piece->fConnections.ADD(std::move(p));
    }
    return piece;
}

// Appends a straight line owned by `piece` and returns a reference to it, so a test can adjust the
// line after adding it.
inline TGeradeSchienenLinie& AddStraight(TSchiene& piece, TExtPoint a, TExtPoint b, double width = 30) {
    auto line = std::make_unique<TGeradeSchienenLinie>();
    line->fOwner = &piece;
    line->fWidth = width;
    line->fEdgeFlags = kEdgeStart | kEdgeEnd;
    // Half the width rounded to an integer, for example 30 gives 15.
    line->fOuterHalfWidth = RoundToInt(width / 2);
    line->SetEndPoints(a, b);
    // The reference is taken before the move, because after `std::move` into ADD the local `line`
    // no longer holds the object.
    TGeradeSchienenLinie& ref = *line;
    piece.Lines.ADD(std::move(line));
    return ref;
}

// A left-turning arc from start heading startAngle.
inline TBogenSchienenLinie& AddCurve(TSchiene& piece, TExtPoint start, double startAngle, double radius,
                                     double sweep, double width = 30) {
    auto line = std::make_unique<TBogenSchienenLinie>();
    line->fOwner = &piece;
    line->fWidth = width;
    line->fEdgeFlags = kEdgeStart | kEdgeEnd;
    line->fOuterHalfWidth = RoundToInt(width / 2);
    line->fRadius = radius;
    line->fSweep = sweep;
    line->fStartAngle = startAngle;
    line->fStart = start;
    // The end lies on the circle at the final heading: end = centre + radius·(sin(a), −cos(a))
    // with a = startAngle + sweep. For example, startAngle 0 and sweep π/2 give the point `radius`
    // to the right of the centre at the centre's Y.
    const TExtPoint c = line->Centre();
    line->fEnd = {c.X + radius * std::sin(startAngle + sweep), c.Y - radius * std::cos(startAngle + sweep)};
    // Both are called only after start, end, radius, sweep and width are all set above.
    line->ComputeBaseLength();
    line->Recalc();
    TBogenSchienenLinie& ref = *line;
    piece.Lines.ADD(std::move(line));
    return ref;
}

// One Begin/End block of the recording with the state it was drawn in.
struct TBlock {
    // The primitive type passed to Begin, taken from the call's A field.
    uint32_t mode = 0;
    std::vector<TDPoint> v;
    std::vector<TDPoint> normals;  // every Normal call inside the block
    TDPoint normalBefore;          // the current normal at Begin
    uint32_t colour = 0;           // current colour at Begin, 0x00BBGGRR
};

// Components run from 0 to 1, are scaled to 0..255, are rounded half away from zero and are packed
// with red in the low byte. For example, (1, 0.5, 0) gives 255 | 128<<8 = 0x000080FF.
inline uint32_t ColourOf(const TGLCall& c) {
    auto b = [](double v) { return uint32_t(std::lround(v * 255)); };
    return b(c.V[0]) | b(c.V[1]) << 8 | b(c.V[2]) << 16;
}

// The blocks in drawing order; colours follow PushAttrib/PopAttrib. A
// called list's vertices are placed by the matrices multiplied in around
// the call (other transforms stay unapplied), and the calls of one list in
// a row (a track's ties) join into one block whose normals are the normal
// current at each call.
inline std::vector<TBlock> Blocks(const GL& gl) {
    // Walk state. `saved` holds the colour stack. `placed` is a matrix stack whose identity bottom
    // is never popped. `normal` starts at +Z.
    struct TWalk {
        std::vector<TBlock> out;
        uint32_t colour = 0;
        std::vector<uint32_t> saved;
        TDPoint normal{0, 0, 1};
        std::vector<TMatrix4> placed{TMatrix4::Identity()};
        // The list called last, with no drawing call since at the top level; only while it is set
        // can a later call of the same list join the previous block.
        const TGLList* lastCalled = nullptr;
        TBlock* open = nullptr;

        void Run(const TGLList& list, const TGLList* called) {
            for (const TGLCall& c : list.Calls()) {
                switch (c.Op) {
                    case TGLOp::Begin:
                        // Inside a called list, a Begin joins the previous block when the same
                        // list was called last and the mode and colour match. Only the current
                        // normal is added, and the vertices that follow go to that same block.
                        if (called && called == lastCalled && !out.empty() && out.back().mode == c.A &&
                            out.back().colour == colour) {
                            out.back().normals.push_back(normal);
                        } else {
                            out.push_back({c.A, {}, {}, normal, colour});
                            // In a called list, each Begin records one normal, so the joined block
                            // has one normal per call.
                            if (called) out.back().normals.push_back(normal);
                        }
                        open = &out.back();
                        break;
                    case TGLOp::End:
                        open = nullptr;
                        break;
                    case TGLOp::Vertex:
                        // Vertices outside a Begin/End pair are dropped. Inside one, the top
                        // matrix places them.
                        if (open) open->v.push_back(placed.back().TransformPoint({c.V[0], c.V[1], c.V[2]}));
                        break;
                    case TGLOp::Normal:
                        normal = {c.V[0], c.V[1], c.V[2]};
                        // Outside a block, a Normal call only changes the current normal that the
                        // next Begin records.
                        if (open) open->normals.push_back(normal);
                        break;
                    case TGLOp::Color:
                        colour = ColourOf(c);
                        break;
                    case TGLOp::PushAttrib:
                        saved.push_back(colour);
                        break;
                    case TGLOp::PopAttrib:
                        // A PopAttrib with nothing saved leaves the colour as it is.
                        if (!saved.empty()) {
                            colour = saved.back();
                            saved.pop_back();
                        }
                        break;
                    case TGLOp::PushMatrix:
                        placed.push_back(placed.back());
                        break;
                    case TGLOp::PopMatrix:
                        if (placed.size() > 1) placed.pop_back();
                        break;
                    case TGLOp::MultMatrix:
                        // The matrix comes from the list's own table at index A; `at` throws if
                        // that index is missing.
                        placed.back() = placed.back() * list.Matrices().at(c.A);
                        break;
                    case TGLOp::CallList: {
                        const TGLList& inner = *list.Lists().at(c.A);
                        // The current matrix, colour and normal carry into the called list, and
                        // its own CallList calls are resolved against its own table.
                        Run(inner, &inner);
                        lastCalled = &inner;
                        // `continue` skips the reset below, so the next call of the same list can
                        // still join.
                        continue;
                    }
                    default:
                        break;
                }
                // At the top level, anything other than a normal or matrix change ends the run.
                // For example, CallList L, Normal, MultMatrix, CallList L gives one joined block,
                // but a Color call between the two calls starts a new one.
                if (c.Op != TGLOp::Normal && c.Op != TGLOp::PushMatrix && c.Op != TGLOp::PopMatrix &&
                    c.Op != TGLOp::MultMatrix && !called)
                    lastCalled = nullptr;
            }
        }
    } walk;
    walk.Run(gl.List(), nullptr);
    return walk.out;
}

inline std::vector<TBlock> BlocksOf(const std::vector<TBlock>& blocks, uint32_t mode, uint32_t colour) {
    std::vector<TBlock> out;
    for (const TBlock& b : blocks)
        if (b.mode == mode && b.colour == colour) out.push_back(b);
    return out;
}

// Only the top-level calls are listed, in order; called lists are not entered.
inline std::vector<TGLOp> Ops(const GL& gl, TGLOp a, TGLOp b) {
    std::vector<TGLOp> out;
    for (const TGLCall& c : gl.List().Calls())
        if (c.Op == a || c.Op == b) out.push_back(c.Op);
    return out;
}

// The distance in the X-Y plane (not squared); Z is ignored.
inline double Dist2(const TDPoint& p, double x, double y) { return std::hypot(p.X - x, p.Y - y); }

#define EXPECT_POINT(p, x, y, z)             \
    do {                                     \
        EXPECT_NEAR((p).X, (x), 1e-9) << #p; \
        EXPECT_NEAR((p).Y, (y), 1e-9) << #p; \
        EXPECT_NEAR((p).Z, (z), 1e-9) << #p; \
    } while (0)

class TrackTest : public testing::Test {
protected:
    // The global state is reset both before and after each test, so that no test sees what another
    // one left behind.
    void SetUp() override { ResetGlobalState(); }
    void TearDown() override { ResetGlobalState(); }
};

}  // namespace tk3d::tracktest
