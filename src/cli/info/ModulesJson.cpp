// The modules section of `tk3d-cli info`: per module its outline, track
// positions and terrain figures, with --terrain also every triangle.
#include "InfoSections.h"
#include "layoutfile/RailList.h"
#include "tracks/Module.h"

namespace tk3d::cli {

void WriteModulesJson(TJsonWriter& json, const TRailList& doc, bool withTriangles) {
    json.Key("modules").BeginArray();
    for (int i = 0; i < doc.Count(); ++i) {
        // Items that are not modules are skipped, but "index" stays the item's place in the whole
        // document, not a count of modules.
        auto* m = dynamic_cast<TRailModule*>(doc.Items(i));
        if (!m) continue;
        TDelaunay& t = *m->fTerrain;
        json.BeginObject();
        json.Field("index", int32_t(i));
        json.Field("x", m->Position.X);
        json.Field("y", m->Position.Y);
        json.Field("height", m->Height);
        json.Field("edges", m->EdgeCount());
        // The size is narrowed to int32_t for the writer.
        json.Field("trackPositions", int32_t(m->fTrackPositions.size()));
        json.Field("terrainVertices", t.VertexCount());
        json.Field("triangles", t.fTriangleCount);
        json.Field("drawnTriangles", t.DrawnTriangleCount());
        // The key appears only when the terrain build left an error message.
        if (!t.fBuildError.empty()) json.Field("terrainError", t.fBuildError);
        if (withTriangles) {
            // In terrain coordinates, each triangle's vertices in stored order.
            json.Key("terrain").BeginArray();
            // Triangles are numbered from 1, so the loop runs from 1 through fTriangleCount
            // inclusive and never reads slot 0.
            for (int32_t k = 1; k <= t.fTriangleCount; ++k) {
                const dTriangle& tr = t.fTriangles[size_t(k)];
                json.BeginArray();
                for (int32_t v : {tr.V0, tr.V1, tr.V2}) {
                    const dVertex& p = t.Vertex(v);
                    // Each vertex is written as a whole-number triple [x, y, height], looked up by
                    // its index in the terrain's vertex list.
                    json.Value(std::vector<int>{p.X, p.Y, p.Z});
                }
                json.EndArray();
            }
            json.EndArray();
        }
        json.EndObject();
    }
    json.EndArray();
}

}  // namespace tk3d::cli
