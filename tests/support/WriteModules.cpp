#include "WriteModules.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace tk3dw {

void WriteTerrain(TLayoutWriter& w, const WTerrain& t) {
    w.Integer(t.version);
    w.Bool(t.sorted);
    const int32_t end = int32_t(t.vertices.size()) + 1;
    w.Integer(t.vertexEnd.value_or(end));
    if (end <= 1) return;
    w.Zeros(16);  // the empty slot 0
    for (const WTerrainVertex& v : t.vertices) {
        w.Integer(v.x);
        w.Integer(v.y);
        w.Integer(v.z);
        w.Cardinal(v.color);
    }
}

namespace {

void WritePositionPoint(TLayoutWriter& w, int32_t version, double x, double y, double z) {
    if (version > 1) {
        w.Extended(x);
        w.Extended(y);
        w.Extended(z);
    } else {
        w.Integer(int32_t(x));
        w.Integer(int32_t(y));
        w.Integer(int32_t(z));
    }
}

void WriteTrackPosition(TLayoutWriter& w, const WTrackPosition& p) {
    const size_t end = w.BeginEnd64();
    w.Integer(p.version);
    WritePositionPoint(w, p.version, p.x1, p.y1, p.z1);
    w.Extended(p.angle);
    w.Bool(p.hasSecond);
    WritePositionPoint(w, p.version, p.x2, p.y2, p.z2);
    w.Zeros(p.unknownBytes);
    w.EndEnd64(end);
}

}  // namespace

void WriteModule(TLayoutWriter& w, const WModule& m, const WFormat& f) {
    const size_t frame = w.BeginFrame(ids::RailModule, f.is32);
    const size_t end = w.BeginEnd64();
    WriteBasicSection(w, m, f);
    WriteRailObjectSection(w, m, f);
    w.Integer(m.edgeCount.value_or(int32_t(m.lines.size())));
    if (m.version > 41002) w.Raw(m.moduleBits.data(), m.moduleBits.size());
    const size_t listEnd = w.BeginEnd64();
    w.Integer(m.positionsVersion);
    w.Integer(int32_t(m.positions.size()));
    for (const WTrackPosition& p : m.positions) WriteTrackPosition(w, p);
    w.EndEnd64(listEnd);
    WriteTerrain(w, m.terrain);
    w.Zeros(m.unknownBytes);
    w.EndEnd64(end);
    w.EndFrame(frame);
}

WObjectWriter ModuleWriter(WModule m) {
    return [m = std::move(m)](TLayoutWriter& w, const WFormat& f) { WriteModule(w, m, f); };
}

WModule PolygonModule(const std::vector<std::pair<double, double>>& corners, double x, double y, uint16_t version,
                      std::vector<WTerrainVertex> extra) {
    WModule m;
    m.version = version;
    m.x = x;
    m.y = y;
    m.labels = {{.text = "Grundplatte", .shown = false, .kind = 1}};
    for (size_t i = 0; i < corners.size(); ++i) {
        const auto& a = corners[i];
        const auto& b = corners[(i + 1) % corners.size()];
        m.lines.push_back({.kind = WLine::Straight, .x1 = a.first, .y1 = a.second, .x2 = b.first, .y2 = b.second});
    }
    for (const auto& c : corners) m.terrain.vertices.push_back({int32_t(c.first), int32_t(c.second), 0, 0x8000});
    for (const WTerrainVertex& v : extra) m.terrain.vertices.push_back(v);
    return m;
}

void WriteGrid(TLayoutWriter& w, const WGrid& g) {
    w.Integer(g.leading);
    w.Integer(g.version);
    w.Integer(int32_t(g.xs.size()));
    for (int32_t x : g.xs) w.Integer(x);
    w.Integer(int32_t(g.ys.size()));
    for (int32_t y : g.ys) w.Integer(y);
    std::set<int64_t> nx, ny;
    for (int32_t x : g.xs) nx.insert(std::llabs(int64_t(x)));
    for (int32_t y : g.ys) ny.insert(std::llabs(int64_t(y)));
    const size_t count = g.recordCount.value_or(nx.size() * ny.size());
    for (size_t i = 0; i < count; ++i) {
        const WHeightData d = i < g.data.size() ? g.data[i] : WHeightData{};
        w.Integer(d.height);
        w.Cardinal(d.color);
        w.Integer(d.third);
    }
}

WGrid MakeGrid(const std::vector<int32_t>& xs, const std::vector<int32_t>& ys, int32_t (*height)(int32_t, int32_t)) {
    WGrid g{.xs = xs, .ys = ys};
    std::set<int32_t> sx, sy;
    for (int32_t x : xs) sx.insert(std::abs(x));
    for (int32_t y : ys) sy.insert(std::abs(y));
    for (int32_t x : sx)
        for (int32_t y : sy) {
            const int32_t h = height(x, y);
            g.data.push_back({h, uint32_t(0x8000 + (h & 0x7F)), 1});
        }
    return g;
}

namespace {

int32_t Hill(int32_t x, int32_t y) { return int32_t((x * 7 + y * 3) % 120) - 20; }

WModule RichModule() {
    WModule m = PolygonModule({{0, 0}, {1200, 0}, {1200, 800}, {0, 800}}, 100, -900, 41007,
                              {{300, 200, 40, 0x00B700}, {600, 400, 90, 0x00F0F0}, {900, 600, -30, 0xFF0000}});
    m.color = 0x00204060;
    m.moduleBits[0] = 0x81;
    m.moduleBits[31] = 0x40;
    m.positions = {{.x1 = 0.5, .y1 = 400, .z1 = 12, .angle = 3.14159, .hasSecond = true, .x2 = 0, .y2 = 430, .unknownBytes = 2},
                   {.version = 1, .x1 = 1200, .y1 = 100, .z1 = 5, .angle = 0}};
    m.unknownBytes = 6;
    return m;
}

WDocument OldDocument(int32_t version, std::vector<WObjectWriter> objects, std::function<void(TLayoutWriter&)> landscape) {
    WDocument d;
    d.version = version;
    d.objects = std::move(objects);
    d.currency = "DM";
    d.landscape = std::move(landscape);
    if (version > 2) d.printer = WPrinter{.name = "P", .device = "D", .driver = "R", .port = "LPT1"};
    if (version == 7 || version == 8) d.rectangles = std::vector<int32_t>{0, 0, 10, -10};
    if (version > 7) d.marker = -1;
    return d;
}

// The baseboard of an old document: a filled outline object.
WObjectWriter OutlineObject(const std::vector<std::vector<std::pair<double, double>>>& rings) {
    WRailObject o;
    o.stateFlags = 8 | 1024;
    o.fillAreas = {{.color = 0x00336699, .coords = {0, 0, 10, 0, 10, 10}}};
    for (const auto& ring : rings)
        for (size_t i = 0; i < ring.size(); ++i) {
            const auto& a = ring[i];
            const auto& b = ring[(i + 1) % ring.size()];
            o.lines.push_back({.kind = WLine::Straight, .x1 = a.first, .y1 = a.second, .x2 = b.first, .y2 = b.second});
        }
    return RailObjectWriter(o);
}

WNamedLayout File(std::string name, const WDocument& d) { return {std::move(name), LayoutFile(d)}; }

}  // namespace

std::vector<WNamedLayout> ModuleSeedLayouts() {
    WModule rebuilt = PolygonModule({{0, 0}, {500, 0}, {500, 300}, {200, 300}, {200, 600}, {0, 600}}, -600, 0, 41003);
    WModule noBits = PolygonModule({{0, 0}, {400, 0}, {400, 400}, {0, 400}}, 0, 500, 41002);
    noBits.terrain.sorted = true;  // stored as sorted, which it is not
    WModule old = PolygonModule({{0, 0}, {300, 0}, {300, 200}, {0, 200}}, 0, -300, 2599);
    old.positions = {{.version = 1, .x1 = 10, .y1 = 0, .z1 = 0}};
    WModule duplicate = PolygonModule({{0, 0}, {300, 0}, {300, 300}, {0, 300}}, 2000, 0, 41007,
                                      {{150, 150, 20, 0xFF}, {150, 150, 25, 0xFF}});
    const auto grid = [](WGrid g) { return [g](TLayoutWriter& w) { WriteGrid(w, g); }; };
    const auto terrain = [](WTerrain t) { return [t](TLayoutWriter& w) { WriteTerrain(w, t); }; };
    WTerrain wide{.vertices = {{0, 0, 10}, {800, 0, 20}, {800, -500, 30}, {0, -500, 0}, {400, -250, 80},
                               {200, -100, 40}, {5000, 5000, 1}}};
    const std::vector<std::pair<double, double>> rect{{0, -600}, {900, -600}, {900, 0}, {0, 0}};
    const std::vector<std::pair<double, double>> ell{{0, -600}, {900, -600}, {900, -300}, {400, -300}, {400, 0}, {0, 0}};
    const std::vector<std::pair<double, double>> eight{{0, -600}, {900, -600}, {900, -400}, {800, -400},
                                                       {800, -100}, {300, -100}, {300, 0}, {0, 0}};
    const std::vector<std::pair<double, double>> inner{{200, -400}, {600, -400}, {600, -200}, {200, -200}};
    return {
        File("module-rich", {.objects = {ModuleWriter(RichModule()), ModuleWriter(rebuilt), ModuleWriter(noBits),
                                         ModuleWriter(old), ModuleWriter(duplicate)}}),
        File("doc7-grid", OldDocument(7, {}, grid(MakeGrid({0, 500, 500, 1000}, {0, -300, 600}, Hill)))),
        File("doc2-grid-outline4", OldDocument(2, {OutlineObject({rect})}, grid(MakeGrid({0, 450, 900}, {0, 600}, Hill)))),
        File("doc8-terrain", OldDocument(8, {}, terrain(wide))),
        File("doc8-outline8-frame", OldDocument(8, {OutlineObject({rect, inner})}, terrain(wide))),
        File("doc6-outline6", OldDocument(6, {OutlineObject({ell})}, grid(MakeGrid({0, 900}, {0, 600}, Hill)))),
        File("doc1-outline8", OldDocument(1, {OutlineObject({eight})}, nullptr)),
    };
}

}  // namespace tk3dw
