/*
 * Builds the seed layouts for article loading: rail objects whose shapes cover each shape writer
 * used here, older vertex-list versions, and degenerate parameters. Positions makes a raw vertex
 * list with a mode, cull and fill byte and a format version. The shape writers (Linie, Box, Disk
 * and the rest) wrap such lists or a centre vertex. ArticleWriter places a shape set in one rail
 * object with a rectangular outline. ArticleSeedLayouts packs four such objects into named layout
 * files, one written as ANSI.
 */
#include "ArticleLayout.h"

#include <cmath>

#include "WriteSettings.h"

namespace tk3dw {
namespace {

constexpr uint32_t kRed = 0x0000C0, kGreen = 0x00A000, kBlue = 0xC00000, kGrey = 0x808080, kYellow = 0x00C0C0;

// Defaults give no culling, fill mode 0 and version 4; the older-format shapes pass a lower
// version explicitly.
WVertexList Positions(int32_t mode, std::vector<WVertex> v, uint8_t cull = 0, uint8_t fill = 0, int32_t version = 4) {
    WVertexList l;
    l.version = version;
    l.mode = mode;
    l.vertices = std::move(v);
    l.cullMode = cull;
    l.fillMode = fill;
    return l;
}

// A square frame with a square hole, as two contours of one polygon.
WShape Frame(double x, double y, int32_t version) {
    // Outer square 60 on a side, then an inner square from +20 to +40, all at height 5, so the
    // hole sits in the middle of the frame.
    WVertexList l = Positions(9, {{x, y, 5, kYellow},
                                  {x + 60, y, 5, kYellow},
                                  {x + 60, y + 60, 5, kYellow},
                                  {x, y + 60, 5, kYellow},
                                  {x + 20, y + 20, 5, kYellow},
                                  {x + 40, y + 20, 5, kYellow},
                                  {x + 40, y + 40, 5, kYellow},
                                  {x + 20, y + 40, 5, kYellow}},
                              0, 0, version);
    // The two index pairs split the eight vertices into the outer contour 0 to 3 and the hole 4 to
    // 7.
    return ComplexPolygon(l, {{0, 3}, {4, 7}});
}

}  // namespace

// Shapes lie on a grid with x in steps of about 100 and two rows at y 0 and 60, so none overlaps
// another and all stay inside the outline ArticleWriter draws.
std::vector<WShape> EveryPrimitive() {
    // The tilted turn exercises the rotation path; none leaves the shape axis-aligned.
    const WTurn none{}, tilted{30, 20, 10};
    std::vector<WShape> s;
    // Vertex lists: a fan with own colours, a strip with explicit normals,
    // a line loop.
    s.push_back(Linie(Positions(6, {{0, 0, 0, kRed, 1}, {40, 0, 0, kRed}, {40, 40, 20, kGreen, 1}, {0, 40, 20, kBlue, 1}})));
    // Every position is preceded by an entry flagged 2 holding (0, 0, 1), the normal for the
    // position after it; cull byte 2 is set on this list alone.
    s.push_back(Linie(Positions(5, {{0, 0, 1, 0, 2},
                                    {0, 60, 0, kGreen, 1},
                                    {0, 0, 1, 0, 2},
                                    {40, 60, 0, kGreen},
                                    {0, 0, 1, 0, 2},
                                    {0, 90, 10, kGreen},
                                    {0, 0, 1, 0, 2},
                                    {40, 90, 10, kGreen}},
                                2)));
    s.push_back(Linie(Positions(2, {{0, -40, 0, kBlue, 1}, {40, -40, 0, kBlue}, {20, -20, 30, kBlue}})));
    s.push_back(Box(BoxCorners(100, 0, 0, 140, 40, 30, kRed)));
    // The same frame is written at version 1 in EveryPrimitiveOld, where it is read as a single
    // contour.
    s.push_back(Frame(100, 60, 4));
    s.push_back(Disk(Centre(220, 0, 1, kGreen), none, 5, 20, 12));
    s.push_back(Ellipse(Centre(220, 60, 1, kBlue), tilted, 0, 20, 12, 10));
    s.push_back(PartialDisk(Centre(300, 0, 1, kRed), none, 0, 20, 10, 45, 270));
    s.push_back(PartialEllipse(Centre(300, 60, 1, kYellow), none, 5, 20, 10, 0, 180, 30));
    s.push_back(Sphere(Centre(400, 0, 20, kBlue), none, 20, 10, 8));
    s.push_back(Ellipsoid(Centre(400, 60, 15, kGreen), tilted, 20, 10, 8, 10, 15));
    s.push_back(Cylinder(Centre(500, 0, 0, kGrey), none, 15, 10, 40, 12, 2));
    s.push_back(EllipticCylinder(Centre(500, 60, 0, kRed), none, 15, 15, 30, 12, 1, 8));
    // Angles in these parameter blocks are radians, as M_PI / 2 shows; the partial shapes sweep
    // less than a full turn.
    s.push_back(PartialSphere(Centre(600, 0, 0, kBlue), {.azimuth = 4.0, .elevation = M_PI / 2, .radius = 20, .stacks = 6, .slices = 10}));
    s.push_back(PartialEllipsoid(Centre(600, 60, 0, kGreen),
                                 {.azimuth = M_PI, .elevation = 1.0, .radius = 20, .stacks = 5, .slices = 8}, 12, 25));
    s.push_back(Shell(Centre(700, 0, 0, kGrey), {.azimuth = 3.0, .elevation = 1.2, .radius = 25, .stacks = 5, .slices = 8}, 4,
                      kYellow, kRed));
    s.push_back(PartialCylinder(Centre(700, 60, 0, kBlue),
                                {.base = 15, .top = 10, .height = 30, .segments = 10, .sweep = 270, .baseY = 10, .startAngle = 45}));
    s.push_back(PipeSegment(Centre(800, 0, 0, kGrey), {.base = 10, .top = 10, .height = 30, .segments = 12, .sweep = 360, .baseY = 10},
                            3, kRed, kGreen, kBlue, 1));
    s.push_back(PipeSegment(Centre(800, 60, 0, kRed), {.base = 10, .top = 10, .height = 20, .segments = 8, .sweep = 180, .baseY = 10},
                            4, kYellow, kGreen, kBlue, 2));
    s.push_back(BentCylinder(Centre(900, 0, 10, kGreen), {.base = 5, .top = 8, .height = 0, .segments = 8, .sweep = M_PI / 2},
                             6, 40));
    s.push_back(Text3D(Centre(900, 60, 0, kRed), {.text = "Halt", .depth = 5, .bold = 1, .height = 20}));
    return s;
}

// Older encodings of the same kinds of shape; ansi decides how the text shape stores its string.
std::vector<WShape> EveryPrimitiveOld(bool ansi) {
    std::vector<WShape> s;
    // Version 3: any non-zero flag byte means an own colour.
    s.push_back(Linie(Positions(4, {{0, 0, 0, kRed, 5}, {40, 0, 0, kGreen, 2}, {0, 40, 10, kBlue, 1}}, 1, 1, 3)));
    // Version 2: no reserved values.
    s.push_back(Linie(Positions(8, {{0, 60, 0, kGreen, 1}, {40, 60, 0}, {0, 90, 10}, {40, 90, 10}}, 0, 0, 2)));
    s.push_back(Box(BoxCorners(100, 0, 0, 130, 30, 20, kGrey)));
    // Version 1: one contour over the whole list.
    s.push_back(Frame(100, 60, 1));
    // At version 1 the single vertex of a mode 0 list serves as the centre, as Centre does for
    // newer shapes.
    s.push_back(PartialCylinder(Positions(0, {{200, 0, 0, kBlue}}, 0, 0, 1),
                                {.base = 10, .top = 10, .height = 20, .segments = 6, .sweep = 180}));
    s.push_back(BentCylinder(Positions(0, {{300, 0, 0, kRed}}, 2, 0, 1),
                             {.base = 5, .top = 5, .height = 10, .segments = 6, .sweep = M_PI}, 4, 30));
    // A named face and italic set, with width instead of height, unlike the text shape in
    // EveryPrimitive.
    s.push_back(Text3D(Centre(400, 0, 0, kGreen), {.text = "Bahnhof", .depth = 2, .face = "Times New Roman",
                                                   .italic = 1, .width = 60},
                       ansi));
    return s;
}

// The outline rectangle from (-20, -60) to (1000, 140) encloses both rows of EveryPrimitive, and
// the object's bounds are taken from these lines.
WObjectWriter ArticleWriter(std::vector<WShape> shapes, double x, double y, double height) {
    WRailObject o;
    o.x = x;
    o.y = y;
    o.height = height;
    o.color = 0x404040;
    // A base plate outline around the models: the bounds come from lines.
    o.lines = {{.x1 = -20, .y1 = -60, .x2 = 1000, .y2 = -60},
               {.x1 = 1000, .y1 = -60, .x2 = 1000, .y2 = 140},
               {.x1 = 1000, .y1 = 140, .x2 = -20, .y2 = 140},
               {.x1 = -20, .y1 = 140, .x2 = -20, .y2 = -60}};
    o.shapes = std::move(shapes);
    return RailObjectWriter(std::move(o));
}

std::vector<WNamedLayout> ArticleSeedLayouts() {
    // Each file holds one document of the given objects; ansi selects the file's string encoding.
    auto file = [](std::string name, std::vector<WObjectWriter> objects, bool ansi) {
        WDocument d;
        d.objects = std::move(objects);
        return WNamedLayout{std::move(name), LayoutFile(d, {.ansi = ansi})};
    };
    const WTurn none{};
    std::vector<WShape> edges;
    edges.push_back(Linie(Positions(5, {})));  // no entries
    edges.push_back(Sphere(Positions(0, {}), none, 10, 8, 8));  // no centre
    edges.push_back(Disk(Centre(0, 0, 0, kRed), {90, 0, 0}, 10, 5, 1));  // inner beyond outer, 1 slice
    edges.push_back(Ellipse(Centre(0, 0, 0, kRed), none, 0, 0, 8, 5));  // zero divisor
    // A negative base radius.
    edges.push_back(Cylinder(Centre(0, 0, 0, kRed), none, -1, 5, 10, 8, 0));
    // Contour pairs that are reversed, negative and beyond the three vertices.
    edges.push_back(ComplexPolygon(Positions(9, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}), {{2, 1}, {-1, 2}, {0, 7}}));
    edges.push_back(PartialSphere(Centre(0, 0, 0, kRed), {.azimuth = 1, .elevation = M_PI / 2, .radius = 5}));  // 0 stacks
    // Zero sweep and zero for the argument after the parameters.
    edges.push_back(BentCylinder(Centre(0, 0, 0, kRed), {.base = 2, .top = 2, .segments = 2, .sweep = 0}, 0, 10));
    // Entries flagged 2 outnumber the positions and the list ends on one, leaving a normal with no
    // position after it.
    edges.push_back(Linie(Positions(8, {{0, 0, 1, 0, 2}, {0, 0, 0}, {0, 0, 1, 0, 2}, {1, 0, 0}, {0, 0, 1, 0, 2}})));
    // One layout per seed: every shape, old formats as ANSI and as wide text, and the edge cases
    // at height 10.
    return {
        file("articles-every-class", {ArticleWriter(EveryPrimitive())}, false),
        file("articles-old-ansi", {ArticleWriter(EveryPrimitiveOld(true), 0, 200, 50)}, true),
        file("articles-old-wide", {ArticleWriter(EveryPrimitiveOld(false))}, false),
        file("articles-edges", {ArticleWriter(std::move(edges), 0, 0, 10)}, false),
    };
}

}  // namespace tk3dw
