// The 3D body of every flex with a stored centre line: band, rails and
// ties, edges and ballast bed, with heights spread evenly over the points
// from the first connection point to the second.
#include <cmath>
#include <vector>

#include "flex/FixedFlex.h"
#include "layoutfile/GlobalState.h"
#include "obj3d/GLTools.h"
#include "tracks/TrackBody.h"

namespace tk3d {

namespace {

using TEdge = std::vector<TDPoint>;

TFPoint F(const TDPoint& p) { return {float(p.X), float(p.Y), float(p.Z)}; }

// A quad strip over the pairs (a[i], b[i]); the normal before the first
// pair is that of (b[0], a[0], b[1]), before pair i >= 2 that of
// (b[i-1], a[i-1], b[i]).
void FlexStrip(GL& gl, const TEdge& a, const TEdge& b) {
    const size_t n = std::min(a.size(), b.size());
    if (n < 2) return;
    gl.Begin(GL::QUAD_STRIP);
    NormalFromFPoints(gl, F(b[0]), F(a[0]), F(b[1]), false);
    for (size_t i = 0; i < n; ++i) {
        if (i >= 2) NormalFromFPoints(gl, F(b[i - 1]), F(a[i - 1]), F(b[i]), false);
        gl.Vertex(a[i]);
        gl.Vertex(b[i]);
    }
    gl.End();
}

class TFlexBody {
public:
    TFlexBody(GL& gl, const TFixedFlex& flex)
        : fGL(gl), fFlex(flex), fQ(flex.PlanPolyline()), fDirections(TFixedFlex::OutlineDirections(fQ)) {
        fN = fQ.size();
        fH0 = flex.PointHeight(0);
        // With a single point the flex lies level at it.
        fH1 = flex.ConnectionCount() >= 2 ? flex.PointHeight(1) : fH0;
        fDz = (fH1 - fH0) / double(fN - 1);
        if (!std::isfinite(fDz)) fDz = 0;
        Edges(flex.fTrackWidth, 0, fL, fR);
    }

    void Draw() {
        fGL.PushAttrib(GL::CURRENT_BIT);
        SetGLColor(fGL, fFlex.fFillColor);
        FlexStrip(fGL, fR, fL);
        if (fFlex.TiesShown()) {
            Rails();
            Ties();
        }
        fGL.PopAttrib();
        LineStrip(fGL, fR);
        LineStrip(fGL, fL);
        if (fFlex.BallastShown()) Ballast();
    }

private:
    // Left and right edges of the band of width w, lifted by lift.
    void Edges(double width, double lift, TEdge& left, TEdge& right) const {
        const std::vector<TPoint> o = TFixedFlex::Outline(fQ, fDirections, width);
        left.resize(fN);
        right.resize(fN);
        for (size_t i = 0; i < fN; ++i) {
            const double z = Height(i) + lift;
            left[i] = {double(o[i].X), double(o[i].Y), z};
            right[i] = {double(o[2 * fN - 1 - i].X), double(o[2 * fN - 1 - i].Y), z};
        }
    }
    double Height(size_t i) const { return fH0 + double(i) * fDz; }

    void Rails() {
        TEdge left, right;
        Edges(fFlex.PieceGauge(), 1, left, right);
        SetGLColor(fGL, fFlex.Color);
        LineStrip(fGL, right);
        LineStrip(fGL, left);
    }

    // The first index after k at which the plan polyline has run at least
    // `distance` from Q[k]; -1 at its end.
    int64_t WalkFrom(const std::vector<double>& segments, int64_t k, double distance) const {
        if (k < 0 || k >= int64_t(fN)) return -1;
        double sum = 0;
        for (size_t j = size_t(k) + 1; j < fN; ++j) {
            sum += segments[j];
            if (sum >= distance) return int64_t(j);
        }
        return -1;
    }

    void Ties() {
        const double w = fFlex.fTrackWidth;
        const TTieTemplate tie(w);
        if (!tie.HasTies()) return;
        SetGLColor(fGL, fFlex.fTieColor);
        // A level flex has no rise: its length is not measured for nothing.
        const double dh = fH1 - fH0;
        double rise = dh == 0 ? 0 : 2 * tie.a * dh / fFlex.GetLength();
        if (!std::isfinite(rise)) rise = 0;
        // The walks between ties add up the segment lengths, each measured once.
        std::vector<double> segments(fN);
        for (size_t j = 1; j < fN; ++j) segments[j] = PointDistance(fQ[j - 1], fQ[j]);
        // Opposite corners of the template lie opposite about its centre:
        // turned, the one is the other negated.
        const TPolarForm form[2] = {PolarForm(tie.c[0].X, tie.c[0].Y), PolarForm(tie.c[1].X, tie.c[1].Y)};
        int64_t k = WalkFrom(segments, 0, tie.s / 2);
        // Ties sit on polyline points, each at a later point than the last.
        while (k >= 0 && WalkFrom(segments, k, tie.s / 2) > 1) {
            const TExtPoint& at = fQ[size_t(k)];
            const double phi = DirectionAngle(at, fQ[size_t(k - 1)]);
            TExtPoint turned[4];
            turned[0] = RotatedPolar({0, 0}, form[0], phi);
            turned[1] = RotatedPolar({0, 0}, form[1], phi);
            turned[2] = {-turned[0].X, -turned[0].Y};
            turned[3] = {-turned[1].X, -turned[1].Y};
            TDPoint c[4];
            for (int i = 0; i < 4; ++i) {
                const TPoint r = RoundPoint({turned[i].X + at.X, turned[i].Y + at.Y});
                c[i] = {double(r.X), double(r.Y), 0};
            }
            const double z = Height(size_t(k)) + 1;
            const TDPoint q[4] = {AtHeight({c[3].X, c[3].Y}, z), AtHeight({c[2].X, c[2].Y}, z + rise),
                                  AtHeight({c[1].X, c[1].Y}, z + rise), AtHeight({c[0].X, c[0].Y}, z)};
            Tie(fGL, q);
            k = WalkFrom(segments, k, tie.s);
        }
    }

    void Ballast() {
        fGL.PushAttrib(GL::CURRENT_BIT);
        SetGLColor(fGL, fFlex.fFillColor);
        TEdge bl, br;
        Edges(fFlex.fTrackWidth + double(fFlex.fBallastWidth), -double(fFlex.fBallastHeight), bl, br);
        FlexStrip(fGL, br, fR);
        FlexStrip(fGL, fL, bl);
        FlexStrip(fGL, bl, br);
        const size_t e = fN - 1;
        fGL.Begin(GL::QUADS);
        NormalFromFPoints(fGL, F(fL[0]), F(bl[0]), F(fR[0]), false);
        for (const TDPoint& v : {br[0], bl[0], fL[0], fR[0]}) fGL.Vertex(v);
        NormalFromFPoints(fGL, F(fR[e]), F(br[e]), F(bl[e]), false);
        for (const TDPoint& v : {bl[e], br[e], fR[e], fL[e]}) fGL.Vertex(v);
        fGL.End();
        fGL.PopAttrib();
        SetGLColor(fGL, GlobalSettings.SlopePenColor());
        auto slopeEdge = [&](const TDPoint& top0, const TEdge& bottom, const TDPoint& top1) {
            TEdge s;
            s.reserve(fN + 2);
            s.push_back(top0);
            s.insert(s.end(), bottom.begin(), bottom.end());
            s.push_back(top1);
            LineStrip(fGL, s);
        };
        slopeEdge(fR[0], br, fR[e]);
        slopeEdge(fL[0], bl, fL[e]);
        fGL.Begin(GL::LINES);
        Segment(fGL, bl[0], br[0]);
        Segment(fGL, bl[e], br[e]);
        fGL.End();
        fGL.Disable(GL::CULL_FACE);
    }

    GL& fGL;
    const TFixedFlex& fFlex;
    std::vector<TExtPoint> fQ;
    std::vector<TExtPoint> fDirections;
    size_t fN = 0;
    double fH0 = 0, fH1 = 0, fDz = 0;
    TEdge fL, fR;
};

}  // namespace

void TFixedFlex::PaintGL(GL& gl) {
    TFlexBase::PaintGL(gl);
    if (CentreLine().size() < 2) return;
    gl.PushMatrix();
    gl.Translated(Position.X, Position.Y, 0);
    TFlexBody(gl, *this).Draw();
    gl.PopMatrix();
}

}  // namespace tk3d
