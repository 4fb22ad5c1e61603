// The 3D body of a straight rail line: band or block, ties and rails,
// outline and ballast bed.
#include <cmath>
#include <span>

#include "layoutfile/GlobalState.h"
#include "obj3d/GLTools.h"
#include "tracks/RailLines.h"
#include "tracks/Schiene.h"
#include "tracks/TrackBody.h"

namespace tk3d {

namespace {

// Draws one straight rail line of a track piece. Built fresh for each paint, it holds the line's
// end heights and a perpendicular offset that the steps of Draw read in a fixed order.
class TStraightBody {
public:
    TStraightBody(GL& gl, const TGeradeSchienenLinie& line, const TSchiene& piece)
        : fGL(gl), fLine(line), fPiece(piece), fBlock(piece.IsBlockTrack()) {
        const TLineHeights h = LineHeights(piece, line.fHeightOffset);
        fZ1 = h.z1;
        fZ2 = h.z2;
        SetEdgeOffset(fLine.fWidth);
    }

    void Draw() {
        const bool ballast = fPiece.BallastShown();
        // Culling is on only for block or ballast bodies; a flat band stays visible from both
        // sides. The guard turns culling off again when Draw returns.
        TCullGuard cull(fGL, ballast || fBlock);
        // Saves the current colour so that the fill, tie and rail colours set below do not leak
        // into the outline, which is drawn after PopAttrib in the colour current before Draw.
        fGL.PushAttrib(GL::CURRENT_BIT);
        SetGLColor(fGL, fPiece.fFillColor);
        fGL.Begin(GL::QUADS);
        if (fBlock)
            Block();
        else
            Band();
        fGL.End();
        // Ties and rails run after End because they open their own Begin/End pairs. Rails resizes
        // the edge offset, so this call must come before Outline.
        if (fPiece.TiesShown() && !fPiece.HasTrackFlag(TSchiene::kNoTiesFlag)) TiesAndRails();
        fGL.PopAttrib();
        Outline();
        if (ballast) Ballast();
    }

private:
    // Height of a block body above the line heights; it also lifts the block's top face, grooves
    // and top outline.
    static constexpr double kBlock = TSchiene::kBlockHeight;

    // The working edge offset: half the band width until rails are drawn,
    // half the gauge afterwards, so that the outline follows the rails.
    void SetEdgeOffset(double width) {
        // Example: a line from (0,0) to (100,0) has fAlpha 0, so width 20 gives fE 0 and fF -10.
        // The +1 side then runs along y = -10 and the -1 side along y = 10.
        fAlpha = DirectionAngle(fLine.fStart, fLine.fEnd);
        fE = width / 2 * std::sin(fAlpha);
        fF = -width / 2 * std::cos(fAlpha);
    }
    // z is taken as given, not added to the point's own height.
    TDPoint Side(const TExtPoint& p, double sign, double z) const {
        return {p.X + sign * fE, p.Y + sign * fF, z};
    }
    TDPoint P1(double sign, double dz = 0) const { return Side(fLine.fStart, sign, fZ1 + dz); }
    TDPoint P2(double sign, double dz = 0) const { return Side(fLine.fEnd, sign, fZ2 + dz); }

    void Band() {
        // A level band takes the up normal directly. Its corners run counter-clockwise seen from
        // above; for the example line they are (100,-10), (100,10), (0,10), (0,-10).
        if (std::fabs(fZ2 - fZ1) <= 1e-16) {
            fGL.Normal(0, 0, 1);
            for (const TDPoint& p : {P2(+1), P2(-1), P1(-1), P1(+1)}) fGL.Vertex(p);
        } else {
            NormalQuad(fGL, P2(+1), P2(-1), P1(-1), P1(+1));
        }
    }

    void Block() {
        // The top face is lifted by kBlock and the bottom is given in reverse order so that its
        // normal points down; the two long sides follow.
        NormalQuad(fGL, P2(+1, kBlock), P2(-1, kBlock), P1(-1, kBlock), P1(+1, kBlock));
        NormalQuad(fGL, P2(+1), P1(+1), P1(-1), P2(-1));
        NormalQuad(fGL, P2(+1), P2(+1, kBlock), P1(+1, kBlock), P1(+1));
        NormalQuad(fGL, P2(-1), P1(-1), P1(-1, kBlock), P2(-1, kBlock));
        // An end face is drawn only where the line is flagged as an edge; ends without the flag
        // stay open.
        if (fLine.fEdgeFlags & kEdgeStart) NormalQuad(fGL, P1(+1), P1(+1, kBlock), P1(-1, kBlock), P1(-1));
        if (fLine.fEdgeFlags & kEdgeEnd) NormalQuad(fGL, P2(+1), P2(-1), P2(-1, kBlock), P2(+1, kBlock));
    }

    void TiesAndRails() {
        if (fBlock) {
            Grooves();
            return;
        }
        Ties();
        Rails();
    }

    // A block track shows four groove lines on its top in the line colour.
    void Grooves() {
        // Grooves run inside the attribute pushed by Draw. Popping here draws them in the colour
        // current before Draw rather than the fill colour, and the push at the end keeps the final
        // PopAttrib in Draw balanced.
        fGL.PopAttrib();
        // (s, c) is the unit perpendicular that SetEdgeOffset also uses. The lines sit 16 and 9
        // units either side of the centre line, lifted to the block's top.
        const double s = std::sin(fAlpha), c = -std::cos(fAlpha);
        const TExtPoint& p1 = fLine.fStart;
        const TExtPoint& p2 = fLine.fEnd;
        const double z1 = fZ1 + kBlock, z2 = fZ2 + kBlock;
        fGL.Begin(GL::LINES);
        for (double o : {16.0, 9.0}) {
            Segment(fGL, {p1.X + o * s, p1.Y + o * c, z1}, {p2.X + o * s, p2.Y + o * c, z2});
            Segment(fGL, {p1.X - o * s, p1.Y - o * c, z1}, {p2.X - o * s, p2.Y - o * c, z2});
        }
        fGL.End();
        fGL.PushAttrib(GL::CURRENT_BIT);
    }

    void Ties() {
        const TTieTemplate tie(fLine.fWidth);
        if (!tie.HasTies()) return;
        const double ca = std::cos(fAlpha), sa = std::sin(fAlpha);
        // The first tie is centred half a spacing in from the start, rounded to whole units per
        // axis. Example: width 30 gives a = 3, b = 13.5 and spacing 14, so along +X the shift is
        // (7, 0).
        const double shiftX = RoundToInt(tie.s * ca / 2), shiftY = RoundToInt(tie.s * sa / 2);
        std::array<TExtPoint, 4> c = tie.c;
        // Template corners are in track coordinates. Rotating them by fAlpha about the origin and
        // then moving them to the start places them on the line.
        for (TExtPoint& p : c) {
            RotatePoint(p, TExtPoint{0, 0}, fAlpha);
            p = {p.X + fLine.fStart.X + shiftX, p.Y + fLine.fStart.Y + shiftY};
        }
        const double stepX = tie.s * ca, stepY = tie.s * sa;
        SetGLColor(fGL, fPiece.fTieColor);
        const double length = fLine.Length();
        TTieHeights h = TieHeights(fPiece, fLine.fHeightOffset, tie.t, length, length / tie.s);
        // Example: a 140-unit line with spacing 14 gives ratio 10, so 10 ties centred at 7, 21,
        // ... 133.
        const int64_t count = BoundedTieCount(PointDistance(fLine.fStart, fLine.fEnd) / tie.s);
        for (int64_t i = 0; i < count; ++i) {
            // Corners c1 and c2, the template's -b side, are raised by h.tilt above the other two.
            // After each tie the corners move one spacing along and h.step up.
            const TDPoint q[4] = {AtHeight(c[3], h.z), AtHeight(c[2], h.z + h.tilt),
                                  AtHeight(c[1], h.z + h.tilt), AtHeight(c[0], h.z)};
            Tie(fGL, q);
            for (TExtPoint& p : c) p = {p.X + stepX, p.Y + stepY};
            h.z += h.step;
        }
    }

    void Rails() {
        // Narrowing the offset to half the gauge places both rails, drawn 1 unit above the body
        // surface.
        SetEdgeOffset(fLine.RailGauge());
        SetGLColor(fGL, fPiece.Color);
        fGL.Begin(GL::LINES);
        Segment(fGL, P1(-1, 1), P2(-1, 1));
        Segment(fGL, P1(+1, 1), P2(+1, 1));
        fGL.End();
    }

    void Outline() {
        // Only a line flagged at both ends is closed. Each level is then one loop; otherwise the
        // long edges are drawn plus whichever end is flagged.
        const bool closed = (fLine.fEdgeFlags & (kEdgeStart | kEdgeEnd)) == (kEdgeStart | kEdgeEnd);
        if (closed) {
            const double lifts[2] = {0, kBlock};
            // A band outlines only its base. A block also outlines its top, and four vertical
            // corner lines join the two levels.
            for (double dz : std::span(lifts, fBlock ? 2 : 1)) {
                fGL.Begin(GL::LINE_LOOP);
                for (const TDPoint& p : {P1(+1, dz), P1(-1, dz), P2(-1, dz), P2(+1, dz)}) fGL.Vertex(p);
                fGL.End();
            }
            if (!fBlock) return;
            fGL.Begin(GL::LINES);
            for (const TDPoint& p : {P1(+1), P1(-1), P2(+1), P2(-1)}) Segment(fGL, p, Lifted(p, kBlock));
            fGL.End();
            return;
        }
        fGL.Begin(GL::LINES);
        Segment(fGL, P1(+1), P2(+1));
        Segment(fGL, P1(-1), P2(-1));
        if (fBlock) {
            Segment(fGL, P1(+1, kBlock), P2(+1, kBlock));
            Segment(fGL, P1(-1, kBlock), P2(-1, kBlock));
        }
        if (fLine.fEdgeFlags & kEdgeStart) EndEdge(P1(+1), P1(-1));
        if (fLine.fEdgeFlags & kEdgeEnd) EndEdge(P2(+1), P2(-1));
        fGL.End();
    }

    // Must be called inside GL::LINES. A block end adds the top edge and two verticals so that its
    // end face is framed.
    void EndEdge(const TDPoint& right, const TDPoint& left) {
        Segment(fGL, right, left);
        if (!fBlock) return;
        Segment(fGL, Lifted(right, kBlock), Lifted(left, kBlock));
        Segment(fGL, right, Lifted(right, kBlock));
        Segment(fGL, left, Lifted(left, kBlock));
    }

    void Ballast() {
        // The slope feet lie half the ballast width outside the band edge. Example: width 20 and
        // ballast width 10 give half = 15, so the feet reach 5 units further on each side,
        // fBallastHeight below the line heights.
        const double half = fLine.fWidth / 2 + fPiece.fBallastWidth / 2.0;
        const double g = half * std::sin(fAlpha), h = -half * std::cos(fAlpha);
        const double depth = fPiece.fBallastHeight;
        auto q = [&](const TExtPoint& p, double sign, double z) {
            return TDPoint{p.X + sign * g, p.Y + sign * h, z - depth};
        };
        // r and l follow the sign convention of P1/P2: +1 is the r side.
        const TDPoint q1r = q(fLine.fStart, +1, fZ1), q1l = q(fLine.fStart, -1, fZ1);
        const TDPoint q2r = q(fLine.fEnd, +1, fZ2), q2l = q(fLine.fEnd, -1, fZ2);
        fGL.PushAttrib(GL::CURRENT_BIT);
        SetGLColor(fGL, fPiece.fFillColor);
        fGL.Begin(GL::QUADS);
        // These are the two slopes from the band edges down to the feet, then the bottom, then
        // both end faces. The end faces are drawn whatever the edge flags say.
        NormalQuad(fGL, P2(-1), q2l, q1l, P1(-1));
        NormalQuad(fGL, q1r, q2r, P2(+1), P1(+1));
        NormalQuad(fGL, q1r, q1l, q2l, q2r);
        NormalQuad(fGL, q1r, P1(+1), P1(-1), q1l);
        NormalQuad(fGL, q2l, P2(-1), P2(+1), q2r);
        fGL.End();
        // Slope edges use the global slope pen colour inside this pushed attribute, and the
        // closing PopAttrib restores the earlier colour.
        SetGLColor(fGL, GlobalSettings.SlopePenColor());
        // With both ends flagged, each slope gets a closed loop; otherwise only the feet and the
        // flagged ends are traced.
        if ((fLine.fEdgeFlags & (kEdgeStart | kEdgeEnd)) == (kEdgeStart | kEdgeEnd)) {
            for (const auto& loop : {std::array<TDPoint, 4>{P1(-1), q1l, q2l, P2(-1)},
                                     std::array<TDPoint, 4>{P1(+1), P2(+1), q2r, q1r}}) {
                fGL.Begin(GL::LINE_LOOP);
                for (const TDPoint& p : loop) fGL.Vertex(p);
                fGL.End();
            }
        } else {
            fGL.Begin(GL::LINES);
            Segment(fGL, q1l, q2l);
            Segment(fGL, q1r, q2r);
            if (fLine.fEdgeFlags & kEdgeStart) {
                Segment(fGL, P1(-1), q1l);
                Segment(fGL, P1(+1), q1r);
                Segment(fGL, q1l, q1r);
            }
            if (fLine.fEdgeFlags & kEdgeEnd) {
                Segment(fGL, P2(-1), q2l);
                Segment(fGL, P2(+1), q2r);
                Segment(fGL, q2l, q2r);
            }
            fGL.End();
        }
        fGL.PopAttrib();
    }

    GL& fGL;
    const TGeradeSchienenLinie& fLine;
    const TSchiene& fPiece;
    const bool fBlock;
    // Both fields are set by the constructor.
    double fZ1 = 0, fZ2 = 0;
    // Rails rewrites fE and fF, which changes every later P1/P2 result.
    double fAlpha = 0, fE = 0, fF = 0;
};

bool IsFinite(const TExtPoint& p) { return std::isfinite(p.X) && std::isfinite(p.Y); }

}  // namespace

void TGeradeSchienenLinie::PaintGL(GL& gl) const {
    const TSchiene* piece = Piece();
    // Outside a track piece the line has no band to show.
    if (!piece) {
        TGeradeLinie::PaintGL(gl);
        return;
    }
    // Non-finite ends would give NaN vertices, so such a line draws nothing.
    if (!IsFinite(fStart) || !IsFinite(fEnd)) return;
    TStraightBody(gl, *this, *piece).Draw();
}

}  // namespace tk3d
