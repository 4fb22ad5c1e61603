// Our quadric generators against the GLU quadrics themselves: both are
// drawn in GL's feedback mode and must give the same triangles, vertex for
// vertex and with the same winding.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "Framebuffer.h"
#include "RenderFixture.h"
#include "obj3d/CompiledScene.h"
#include "obj3d/QuadricShapes.h"

namespace tk3d::test {
namespace {

using TTri = std::array<std::array<double, 3>, 3>;

// Coordinates rounded to a hundredth (GL works in singles), every triangle
// starting at its smallest vertex (the winding kept), the list sorted: the
// order in which triangles come does not count.
std::vector<TTri> Canonical(std::vector<TTri> tris) {
    for (TTri& t : tris) {
        for (auto& v : t)
            for (double& c : v) c = std::round(c * 100) / 100 + 0.0;
        const auto first = std::min_element(t.begin(), t.end());
        std::rotate(t.begin(), first, t.end());
    }
    std::sort(tris.begin(), tris.end());
    return tris;
}

// Model coordinates within +-100 map to window coordinates 0 ... 200 and
// depth 1 ... 0.
std::vector<TTri> GluTriangles(const std::function<void(GLUquadric*)>& draw, bool inside) {
    // Feedback mode is the fixed pipeline's; the renderer's own context is
    // a core one.
    TEglContext compatibility(TEglContext::TProfile::Compatibility);
    // Without a window the context has no framebuffer of its own.
    TFramebuffer target(200, 200);
    std::vector<GLfloat> buffer(1 << 20);
    glFeedbackBuffer(GLsizei(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    // Other tests of this process may have left state behind.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDepthRange(0, 1);
    glDisable(0x864F);  // GL_DEPTH_CLAMP
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glViewport(0, 0, 200, 200);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-100, 100, -100, 100, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    GLUquadric* q = gluNewQuadric();
    gluQuadricDrawStyle(q, GLU_FILL);
    gluQuadricNormals(q, GLU_FLAT);
    gluQuadricOrientation(q, inside ? GLU_INSIDE : GLU_OUTSIDE);
    draw(q);
    gluDeleteQuadric(q);
    glPopAttrib();
    const GLint n = glRenderMode(GL_RENDER);
    std::vector<TTri> out;
    for (GLint i = 0; i < n;) {
        const auto token = GLint(buffer[size_t(i++)]);
        if (token != GL_POLYGON_TOKEN) break;
        const auto count = GLint(buffer[size_t(i++)]);
        std::vector<std::array<double, 3>> poly;
        for (GLint k = 0; k < count; ++k, i += 3)
            poly.push_back({buffer[size_t(i)] - 100.0, buffer[size_t(i + 1)] - 100.0,
                            (0.5 - buffer[size_t(i + 2)]) * 200.0});
        for (size_t k = 1; k + 1 < poly.size(); ++k) out.push_back({poly[0], poly[k], poly[k + 1]});
    }
    return out;
}

std::vector<TTri> OurTriangles(const std::function<void(GL&)>& draw) {
    GL gl;
    draw(gl);
    const TCompiledScene s = CompileScene(gl.List());
    std::vector<TTri> out;
    for (const TTriangleBatch& b : s.Triangles)
        for (size_t i = 0; i + 2 < b.CornerCount(); i += 3) {
            TTri t;
            for (size_t k = 0; k < 3; ++k) {
                const TTriangleVertex v = b.Corner(i + k);
                t[k] = {v.Pos[0], v.Pos[1], v.Pos[2]};
            }
            out.push_back(t);
        }
    return out;
}

class QuadricGlu : public RenderTest {};

TEST_F(QuadricGlu, GeneratorsEmitWhatGLUEmits) {
    struct Case {
        const char* name;
        std::function<void(GLUquadric*)> glu;
        std::function<void(GL&, bool)> ours;
    };
    const Case cases[] = {
        {"disk", [](GLUquadric* q) { gluDisk(q, 0, 40, 12, 1); },
         [](GL& g, bool in) { QuadricDisk(g, 0, 40, 12, 1, in); }},
        {"ring", [](GLUquadric* q) { gluDisk(q, 10, 40, 9, 2); },
         [](GL& g, bool in) { QuadricDisk(g, 10, 40, 9, 2, in); }},
        {"partial disk", [](GLUquadric* q) { gluPartialDisk(q, 5, 40, 7, 1, 30, 200); },
         [](GL& g, bool in) { QuadricPartialDisk(g, 5, 40, 7, 1, 30, 200, in); }},
        {"backwards partial disk", [](GLUquadric* q) { gluPartialDisk(q, 0, 40, 6, 1, 10, -120); },
         [](GL& g, bool in) { QuadricPartialDisk(g, 0, 40, 6, 1, 10, -120, in); }},
        {"sphere", [](GLUquadric* q) { gluSphere(q, 40, 10, 7); },
         [](GL& g, bool in) { QuadricSphere(g, 40, 10, 7, in); }},
        {"cone", [](GLUquadric* q) { gluCylinder(q, 30, 10, 60, 11, 3); },
         [](GL& g, bool in) { QuadricCylinder(g, 30, 10, 60, 11, 3, in); }},
    };
    for (const Case& c : cases)
        for (bool inside : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (inside ? " inside" : " outside"));
            const std::vector<TTri> glu = Canonical(GluTriangles(c.glu, inside));
            const std::vector<TTri> ours = Canonical(OurTriangles([&](GL& g) { c.ours(g, inside); }));
            ASSERT_EQ(glu.size(), ours.size());
            ASSERT_FALSE(glu.empty());
            for (size_t i = 0; i < glu.size(); ++i)
                for (size_t k = 0; k < 3; ++k)
                    for (size_t a = 0; a < 3; ++a) ASSERT_NEAR(glu[i][k][a], ours[i][k][a], 2e-3) << i;
        }
}

}  // namespace
}  // namespace tk3d::test
