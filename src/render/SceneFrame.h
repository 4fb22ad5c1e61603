// What drawing an uploaded scene needs of a frame: the programs, the
// matrices and the size of the tile drawn into.
#pragma once
#include "DrawPacing.h"
#include "FacePrograms.h"
#include "LineProgram.h"
#include "TextLayer.h"

namespace tk3d {

struct TSceneFrame {
    const TFacePrograms* Faces = nullptr;
    const TLineProgram* Lines = nullptr;
    // View.TileMVP is the clip matrix: the tile's projection times the
    // model-view.
    TTextViewport View;
    TMatrix4 ModelView;
    // Light and shade on filled faces without texture.
    bool Shaded = false;
    // Told after each batch; none draws unpaced.
    TDrawPacing* Pacing = nullptr;

    void BatchDrawn() const {
        if (Pacing) Pacing->AfterBatch();
    }
    bool Paced() const { return Pacing && Pacing->Enabled(); }
};

}  // namespace tk3d
