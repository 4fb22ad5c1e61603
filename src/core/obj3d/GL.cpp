#include "obj3d/GL.h"

#include <algorithm>
#include <utility>

namespace tk3d {

void GL::Vertexf(float x, float y, float z) { Vertex(x, y, z); }

void GL::LineWidth(double width) { Add(TGLOp::LineWidth, 0, 0, float(width)); }

void GL::PointSize(double size) { Add(TGLOp::PointSize, 0, 0, float(size)); }

void GL::Translatef(float x, float y, float z) { Translated(x, y, z); }

void GL::Rotatef(float degrees, float x, float y, float z) { Rotated(degrees, x, y, z); }

void GL::MultMatrix(const TMatrix4& m) {
    if (fStopped) return;
    fList.fMatrices.push_back(m);
    Add(TGLOp::MultMatrix, uint32_t(fList.fMatrices.size() - 1));
}

void GL::RasterText(const TFPoint& pos, const TLogFontW& pixelFont, std::string text, double zPerPixel) {
    if (fStopped) return;
    fList.fTexts.push_back(TGLText{pos, pixelFont, std::move(text), zPerPixel});
    Add(TGLOp::RasterText, uint32_t(fList.fTexts.size() - 1));
}

void GL::TexImage2D(TGLImage image) { TexImage2D(std::make_shared<const TGLImage>(std::move(image))); }

void GL::TexImage2D(std::shared_ptr<const TGLImage> image) {
    if (fStopped || !image) return;
    fList.fImages.push_back(std::move(image));
    Add(TGLOp::TexImage, uint32_t(fList.fImages.size() - 1));
}

void GL::CallList(const std::shared_ptr<const TGLList>& list) {
    if (!list || fStopped) return;
    // A list called over and over (a track's ties) is held once for a run
    // of calls: its shared count, which the compiling thread lowers as it
    // lets go of parts, is not raised at every call.
    if (fList.fLists.empty() || fList.fLists.back() != list) fList.fLists.push_back(list);
    Add(TGLOp::CallList, uint32_t(fList.fLists.size() - 1));
}

void GL::Append(const TGLList& from, size_t first, size_t last) {
    last = std::min(last, from.fCalls.size());
    for (size_t i = first; i < last && !fStopped; ++i) {
        TGLCall c = from.fCalls[i];
        // A call that refers to a table of that recording refers to the same
        // entry copied into this one's; one that refers to nothing is dropped.
        auto refer = [&c](auto& to, const auto& table) {
            if (c.A >= table.size()) return false;
            to.push_back(table[c.A]);
            c.A = uint32_t(to.size() - 1);
            return true;
        };
        bool sound = true;
        if (c.Op == TGLOp::MultMatrix) sound = refer(fList.fMatrices, from.fMatrices);
        if (c.Op == TGLOp::RasterText) sound = refer(fList.fTexts, from.fTexts);
        if (c.Op == TGLOp::TexImage) sound = refer(fList.fImages, from.fImages);
        if (c.Op == TGLOp::CallList) sound = refer(fList.fLists, from.fLists);
        if (sound) Add(c.Op, c.A, c.B, c.V[0], c.V[1], c.V[2], c.V[3]);
    }
}

void TGLList::Clear() {
    fCalls.clear();
    fTexts.clear();
    fImages.clear();
    fMatrices.clear();
    fLists.clear();
}

void GL::StreamTo(std::function<void(TGLList&)> sink, size_t chunk) {
    fSink = std::move(sink);
    fChunk = fSink ? std::max<size_t>(chunk, 1) : SIZE_MAX;
    fList.fCalls.reserve(fSink ? fChunk : 0);
}

void GL::Flush() {
    if (!fSink || fList.fCalls.empty()) return;
    fSink(fList);
    fList.Clear();
    fList.fCalls.reserve(fChunk);
}

TGLList GL::TakeList() {
    TGLList out = std::move(fList);
    fList = TGLList();
    return out;
}

}  // namespace tk3d
