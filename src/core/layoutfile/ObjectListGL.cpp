// 3D drawing of the whole layout into one recording.
#include "layoutfile/GlobalState.h"
#include "layoutfile/TKObjectList.h"
#include "obj3d/GL.h"
#include "objects/WorkProgress.h"

namespace tk3d {

void TTKObjectList::PaintGL(GL& gl, int mode) const {
    if ((mode & 1) == 0) return;
    const TLayerSet visible = GlobalSettings.VisibleLayers();
    // Once a full scene has stopped the recording, the remaining objects
    // are not visited: their geometry would be computed for nothing.
    for (int i = 0; i < Count() && !gl.Stopped(); ++i) {
        if (TBasicRailObject* obj = Items(i); obj && visible.Contains(obj->Layer)) {
            gl.BeginObject(TGLObjectList::Main, uint32_t(i));
            obj->PaintGL(gl);
            obj->PaintLabelsGL(gl);
            gl.EndObject();
        }
        if (gl.Progress) gl.Progress->Advance(1);
    }
    if (GlobalSettings.ShowCatenary())
        for (int i = 0; i < Catenary.Count() && !gl.Stopped(); ++i) {
            if (TBasicRailObject* obj = Catenary.Items(i)) {
                gl.BeginObject(TGLObjectList::Catenary, uint32_t(i));
                obj->PaintGL(gl);
                // Catenary follows its Visible flag rather than the layers.
                if (obj->IsVisible()) obj->PaintLabelsGL(gl);
                gl.EndObject();
            }
            if (gl.Progress) gl.Progress->Advance(1);
        }
    if ((mode & 2) == 0) return;
    for (int i = 0; i < Count() && !gl.Stopped(); ++i) {
        TBasicRailObject* obj = Items(i);
        if (!obj || obj->ObjectKind() != okModule) continue;
        const float x = float(obj->Position.X), y = float(obj->Position.Y);
        gl.BeginObject(TGLObjectList::Terrain, uint32_t(i));
        gl.Translatef(x, y, 0);
        obj->PaintTerrainGL(gl);
        gl.Translatef(-x, -y, 0);
        gl.EndObject();
    }
}

}  // namespace tk3d
