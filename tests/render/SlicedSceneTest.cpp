// A scene uploaded in steps between other work shows nothing until what its
// coarse frames draw is up, then the finest coarse level that is up (its
// texts come later), and once it is all up the very pixels of a scene
// uploaded at once, in full and at every coarse level. A frame drawn in
// parts into a framebuffer of its own shows the pixels of the frame drawn
// at once, however small the parts.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QImage>
#include <algorithm>
#include <memory>
#include <string>

#include "Framebuffer.h"
#include "RenderFixture.h"
#include "SlicedFrame.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "obj3d/DocumentScene.h"

namespace tk3d::test {
namespace {

struct TLayoutCase {
    const char* File;
    double RotX;
    int64_t FaceBudget;  // vertices of the first coarse level
    int64_t LineBudget;
};

// Stored layouts with ties as instances, outlines, texts and (in the
// articles) 3D models; budgets that give both kinds copies of their own,
// only the faces, or none.
const TLayoutCase kLayouts[] = {
    {"demo.tkl", 0, 2000, 2000},
    {"demo.tkl", 300, 2000, kCoarseLineVertices},
    {"articles.tkl", 300, 5000, 3000},
    {"tracks.tkl", 0, kCoarseSceneVertices, kCoarseLineVertices},
};

class SlicedSceneTest : public RenderTest {
protected:
    // The layout's scene and a 320 x 240 frame of it.
    TCompiledScene Compile(const TLayoutCase& c, TFrameSetup& frame) {
        GlobalSettings.SetShowTies(true);
        const std::unique_ptr<TRailList> doc = LoadLayout(std::string(TK3D_BASELINE_DIR) + "/" + c.File);
        frame = FrameOf(DocumentExtent(*doc), 320, 240, c.RotX);
        ViewScale = frame.View.ViewScale;
        return CompileDocument(*doc, true);
    }
    static TFrameSetup At(TFrameSetup frame, TSceneDetail detail) {
        frame.Detail = detail;
        return frame;
    }
};

constexpr TSceneDetail kDetails[] = {TSceneDetail::Full, TSceneDetail::Coarse, TSceneDetail::Coarser,
                                     TSceneDetail::Coarsest};

TEST_F(SlicedSceneTest, ASceneUploadedInStepsDrawsAsOneUploadedAtOnce) {
    for (const TLayoutCase& c : kLayouts) {
        SCOPED_TRACE(std::string(c.File) + " " + std::to_string(c.FaceBudget));
        TFrameSetup frame;
        const TCompiledScene scene = Compile(c, frame);
        fRenderer->SetScene(scene, c.FaceBudget, c.LineBudget);
        std::vector<QImage> atOnce;
        for (TSceneDetail d : kDetails) atOnce.push_back(RenderQImage(*fRenderer, At(frame, d)));
        const bool copies = fRenderer->HasCoarseDetail();
        // The coarse levels as they look before the texts are up.
        TCompiledScene withoutTexts = scene;
        withoutTexts.Texts.clear();
        fRenderer->SetScene(std::move(withoutTexts), c.FaceBudget, c.LineBudget);
        std::vector<QImage> coarse(atOnce.begin() + 1, atOnce.end());
        for (size_t d = 1; d < std::size(kDetails); ++d)
            coarse.push_back(RenderQImage(*fRenderer, At(frame, kDetails[d])));
        fRenderer->ClearScene();
        const QImage empty = RenderQImage(*fRenderer, frame);

        // One step at a time: no time is left after any of them.
        fRenderer->BeginScene(std::make_unique<TCompiledScene>(scene), c.FaceBudget, c.LineBudget);
        bool coarseSeen = false;
        while (!fRenderer->SceneComplete()) {
            const QImage now = RenderQImage(*fRenderer, frame);
            if (!fRenderer->SceneDrawable()) {
                EXPECT_EQ(now, empty);
            } else {
                // A full frame asked for draws a coarse level meanwhile.
                coarseSeen = true;
                EXPECT_NE(std::find(coarse.begin(), coarse.end(), now), coarse.end());
            }
            fRenderer->UploadScene(0);
        }
        // Only a scene with coarse copies or texts has more to wait for.
        EXPECT_EQ(coarseSeen, copies || !scene.Texts.empty());
        for (size_t d = 0; d < atOnce.size(); ++d)
            EXPECT_EQ(RenderQImage(*fRenderer, At(frame, kDetails[d])), atOnce[d]) << d;
    }
    EXPECT_EQ(fErrors, "");
}

// The pixels of the framebuffer bound now.
QImage ReadBound(int w, int h) {
    QImage image(w, h, QImage::Format_RGBA8888);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int y = 0; y < h; ++y) glReadPixels(0, h - 1 - y, w, 1, GL_RGBA, GL_UNSIGNED_BYTE, image.scanLine(y));
    return image;
}

TEST_F(SlicedSceneTest, AFrameDrawnInPartsShowsThePixelsOfOneDrawnAtOnce) {
    for (const TLayoutCase& c : kLayouts) {
        for (const bool shaded : {false, true}) {
            SCOPED_TRACE(std::string(c.File) + " " + std::to_string(c.RotX) + (shaded ? " shaded" : ""));
            TFrameSetup frame;
            fRenderer->SetScene(Compile(c, frame));
            frame.Cross = true;
            frame.Shaded = shaded;
            // The window's framebuffer, as it were.
            const TFramebuffer window(frame.Width, frame.Height);
            fRenderer->DrawFrame(frame);
            const QImage atOnce = ReadBound(frame.Width, frame.Height);
            for (const int64_t firstPart : {int64_t(1), int64_t(1000), int64_t(1) << 40}) {
                glClearColor(0, 0, 0, 1);
                glClear(GL_COLOR_BUFFER_BIT);
                TSlicedFrame sliced(*fRenderer, frame, firstPart);
                EXPECT_TRUE(sliced.Draws(frame));
                // No time for more than one part a step.
                while (!sliced.Step(0)) {
                }
                sliced.Show();
                EXPECT_EQ(ReadBound(frame.Width, frame.Height), atOnce) << firstPart;
            }
            // Another view is another frame.
            TFrameSetup turned = frame;
            turned.View = FrameOf(DocumentExtent(*LoadLayout(std::string(TK3D_BASELINE_DIR) + "/" + c.File)),
                                  frame.Width, frame.Height, c.RotX + 10)
                              .View;
            EXPECT_FALSE(TSlicedFrame(*fRenderer, frame).Draws(turned));
        }
    }
    EXPECT_EQ(fErrors, "");
}

}  // namespace
}  // namespace tk3d::test
