// A frame too slow to draw at once (a large layout on software GL) drawn in
// parts, each within a time given, into a framebuffer of its own, so that
// the window can handle events between the parts and show the frame once it
// is complete. Its pixels are those of the frame drawn at once.
#pragma once
#include <memory>

#include "Framebuffer.h"
#include "SceneRenderer.h"

namespace tk3d {

class TSlicedFrame {
public:
    // Needs the renderer's context current with the framebuffer bound that
    // will show the frame: the frame's own framebuffer takes its depth
    // format. The renderer and its scene must stay as they are while the
    // frame is drawn. The first part draws `firstPart` of the frame's
    // weight; the next ones as much as the time allows at the rate
    // measured.
    TSlicedFrame(TSceneRenderer& renderer, const TFrameSetup& frame, int64_t firstPart = 250000);

    // Draws the next parts for about `seconds` (at least one) and leaves
    // the framebuffer bound before bound again; true once the frame is
    // complete. GL errors go to the renderer's OnGLError.
    bool Step(double seconds);
    bool Complete() const { return fDrawn >= fWeight; }
    // Copies the complete frame into the framebuffer bound now.
    void Show() const;

    // Whether this is the frame asked for (the same view, size and switches).
    bool Draws(const TFrameSetup& frame) const;
    // The time spent drawing it so far.
    double Seconds() const { return fSeconds; }

private:
    TSceneRenderer& fRenderer;
    TFrameSetup fFrame;
    std::unique_ptr<TFramebuffer> fTarget;
    int64_t fWeight = 0;
    int64_t fFirstPart;
    int64_t fDrawn = -1;  // none: not even the clearing part
    // Weight drawn a second, measured by the last part, and its weight.
    double fRate = 0;
    int64_t fLastPart = 0;
    double fSeconds = 0;
};

}  // namespace tk3d
