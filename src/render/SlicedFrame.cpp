/*
 * Draws one frame in parts into a framebuffer of its own. The constructor makes that framebuffer
 * and puts back the caller's binding. Each Step binds it and draws parts until the time is used or
 * the frame is complete, timing each part up to glFinish to learn the weight drawn per second,
 * then restores the caller's binding and viewport. Show copies the result out, and Draws lets the
 * caller keep this object while the frame asked for stays the same. fDrawn starts below zero, so
 * even a frame of weight 0 gets its first, clearing part.
 */
#include "SlicedFrame.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <chrono>


namespace tk3d {

namespace {

// A part takes at most this many times the weight of the one before, so
// that one quick part does not make the next too long.
constexpr double kMostGrowth = 4;

bool SameMatrix(const TMatrix4& a, const TMatrix4& b) { return a.m == b.m; }

}  // namespace

// The first part has a weight of at least 1. The binding read before the target is made is bound
// again afterwards, so construction leaves the caller's framebuffer bound.
TSlicedFrame::TSlicedFrame(TSceneRenderer& renderer, const TFrameSetup& frame, int64_t firstPart)
    : fRenderer(renderer), fFrame(frame), fWeight(renderer.FrameWeight(frame)), fFirstPart(std::max<int64_t>(firstPart, 1)) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    fTarget = std::make_unique<TFramebuffer>(ClampViewSize(frame.Width), ClampViewSize(frame.Height),
                                             TFramebuffer::TBoundDepth{});
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}

bool TSlicedFrame::Step(double seconds) {
    if (Complete()) return true;
    GLint previous = 0, viewport[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glBindFramebuffer(GL_FRAMEBUFFER, fTarget->Id());
    using TClock = std::chrono::steady_clock;
    const TClock::time_point start = TClock::now();
    double elapsed = 0;
    do {
        // The first part clears and draws the cross.
        const int64_t from = std::max<int64_t>(fDrawn, 0);
        // Until a rate is measured, the part draws fFirstPart; after that, the rate times the time
        // left, capped at kMostGrowth times the last part. For example, a rate of 1e6, 0.04 s left
        // and a last part of 5000 give 40000, cut to 20000.
        int64_t weight = fRate > 0 ? int64_t(fRate * std::max(seconds - elapsed, 0.0)) : fFirstPart;
        if (fLastPart > 0) weight = std::min(weight, int64_t(kMostGrowth * double(fLastPart)));
        weight = std::max<int64_t>(weight, 1);
        // When the weight covers the rest, the part is open-ended (INT64_MAX), so no remainder is
        // left. For example, fWeight 100, from 80 and weight 30 give INT64_MAX, and fDrawn becomes
        // 100.
        const int64_t to = weight >= fWeight - from ? INT64_MAX : from + weight;
        const TClock::time_point partStart = TClock::now();
        // GL errors go to the renderer's report.
        fRenderer.DrawFramePart(fFrame, {fDrawn < 0 ? 0 : from, to});
        // Software GL draws when asked to finish: the time is the part's.
        glFinish();
        const double took = std::chrono::duration<double>(TClock::now() - partStart).count();
        // The weight actually drawn, without the open end: 100 - 80 = 20 in the example above.
        fLastPart = std::min(to, fWeight) - from;
        fDrawn = to == INT64_MAX ? fWeight : to;
        // A part timed at zero keeps the previous rate.
        if (took > 0 && fLastPart > 0) fRate = double(fLastPart) / took;
        elapsed = std::chrono::duration<double>(TClock::now() - start).count();
    } while (!Complete() && elapsed < seconds);
    fSeconds += elapsed;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    return Complete();
}

void TSlicedFrame::Show() const {
    const GLint w = ClampViewSize(fFrame.Width), h = ClampViewSize(fFrame.Height);
    GLint read = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fTarget->Id());
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
}

bool TSlicedFrame::Draws(const TFrameSetup& frame) const {
    const TViewMatrices &a = fFrame.View, &b = frame.View;
    return a.Perspective.has_value() == b.Perspective.has_value() &&
           SameMatrix(a.ProjectionMatrix(), b.ProjectionMatrix()) && SameMatrix(a.View, b.View) &&
           SameMatrix(a.Scene, b.Scene) && a.ViewScale == b.ViewScale &&
           fFrame.Cross == frame.Cross && fFrame.ShowZLabels == frame.ShowZLabels && fFrame.Shaded == frame.Shaded &&
           fFrame.Width == frame.Width && fFrame.Height == frame.Height && fFrame.Detail == frame.Detail;
}

}  // namespace tk3d
