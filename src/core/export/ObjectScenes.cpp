/*
 * Splits a document's recorded 3D into one compiled scene per object. ForEachObjectScene records
 * the document into a GL that streams its calls in parts. TObjectSplitter cuts each part at the
 * ObjectBegin and ObjectEnd marks and copies one object's calls into a GL of its own. It compiles
 * them within a byte budget shared by all objects and hands each scene that draws something to the
 * sink. Recording stops once a compiled scene comes back truncated. ObjectExportName names each
 * scene.
 */
#include "export/ObjectScenes.h"

#include <algorithm>

#include "layoutfile/RailList.h"
#include "obj3d/DocumentScene.h"
#include "objects/BasicRailObject.h"
#include "objects/Labels.h"

namespace tk3d {

namespace {

bool DrawsNothing(const TCompiledScene& s) {
    return s.TriangleCount() == 0 && s.LineCount() == 0 && s.PointCount() == 0 && s.Texts.empty();
}

// Cuts streamed parts of a recording at the object marks and compiles the
// calls of each object on their own.
class TObjectSplitter {
public:
    // The sink is kept by reference and must outlive the splitter.
    TObjectSplitter(TRailList& document, size_t budget, const std::function<void(TObjectScene&)>& sink)
        : fDocument(document), fBytesLeft(budget), fSink(sink) {}

    // An object can span parts: its calls up to the part's end are appended, and the next part
    // continues from index 0 because first stays 0. A new ObjectBegin drops any unfinished object,
    // and an ObjectEnd with no open object is ignored. B holds the list and A the index.
    void Add(const TGLList& part) {
        const std::vector<TGLCall>& calls = part.Calls();
        size_t first = 0;
        for (size_t i = 0; i < calls.size() && !fFull; ++i) {
            if (calls[i].Op == TGLOp::ObjectBegin) {
                fObject = std::make_unique<GL>();
                fCurrent.List = TGLObjectList(calls[i].B);
                fCurrent.Object = Lookup(fCurrent.List, calls[i].A);
                first = i + 1;
            } else if (calls[i].Op == TGLOp::ObjectEnd && fObject) {
                fObject->Append(part, first, i);
                FinishObject();
            }
        }
        if (fObject && !fFull) fObject->Append(part, first, calls.size());
    }

    bool Full() const { return fFull; }

private:
    // An index out of range gives null, and FinishObject then discards that object's calls.
    const TBasicRailObject* Lookup(TGLObjectList list, uint32_t index) const {
        const TTKObjectList& owner = fDocument;
        if (list == TGLObjectList::Catenary)
            return int64_t(index) < owner.Catenary.Count() ? owner.Catenary.Items(int(index)) : nullptr;
        return int64_t(index) < owner.Count() ? owner.Items(int(index)) : nullptr;
    }

    // The compiler gets the remaining budget, and its vertex bytes are subtracted, clamped so the
    // count cannot wrap below zero. The scene is reset after the sink returns, so nothing compiled
    // is kept.
    void FinishObject() {
        const std::unique_ptr<GL> object = std::move(fObject);
        if (!fCurrent.Object) return;
        TSceneCompiler compiler(fBytesLeft);
        compiler.Add(object->List());
        fCurrent.Scene = compiler.Finish();
        fBytesLeft -= std::min(fBytesLeft, size_t(fCurrent.Scene.VertexBytes()));
        fFull = fCurrent.Scene.Truncated;
        if (!DrawsNothing(fCurrent.Scene)) fSink(fCurrent);
        fCurrent.Scene = TCompiledScene();
    }

    TRailList& fDocument;
    size_t fBytesLeft;
    const std::function<void(TObjectScene&)>& fSink;
    std::unique_ptr<GL> fObject;  // recording the calls of the object being cut out
    TObjectScene fCurrent;
    bool fFull = false;
};

const char* KindName(uint8_t kind) {
    static const char* const kNames[] = {"Objekt",      "Bibliotheksobjekt",
                                         "Gleis",       "Flexgleis",
                                         "Wendel",      "OLE-Objekt",
                                         "Text",        "Draht",
                                         "Bild",        "Metafile",
                                         "Flex",        "Bemaßung",
                                         "Höhentext",   "Form",
                                         "Oberleitung", "Modul"};
    // Kinds past the table fall back to the first name.
    return kind < std::size(kNames) ? kNames[kind] : kNames[0];
}

std::string LabelText(const TBeschriftung* label) { return label ? label->Text : std::string(); }

}  // namespace

void ForEachObjectScene(TRailList& document, bool landscape, int32_t maxTextureSize,
                        const std::function<void(TObjectScene&)>& sink, size_t maxSceneBytes) {
    // The budget is the smaller of the caller's limit and the one derived from the file's size.
    TObjectSplitter splitter(document, std::min(maxSceneBytes, SceneBudgetForFile(document.FileBytes)), sink);
    GL gl;
    gl.RecordLighting = false;
    gl.StreamTo([&](TGLList& part) {
        splitter.Add(part);
        if (splitter.Full()) gl.StopRecording();
    });
    RecordDocumentTo(gl, document, landscape, maxTextureSize);
    // Flush delivers the last part, which can still hold an object's calls.
    gl.Flush();
}

// Expects a non-null Object, which FinishObject ensures for every scene it passes on. The name is
// the description, else the article number, else kind and number such as "Gleis 12"; terrain
// scenes get a suffix.
std::string ObjectExportName(const TObjectScene& scene) {
    const TBasicRailObject& obj = *scene.Object;
    std::string name = LabelText(obj.DescriptionLabel());
    if (name.empty()) name = LabelText(obj.ArtNrLabel());
    if (name.empty()) name = std::string(KindName(obj.ObjectKind())) + ' ' + std::to_string(obj.Number);
    if (scene.List == TGLObjectList::Terrain) name += " (Gelände)";
    return name;
}

}  // namespace tk3d
