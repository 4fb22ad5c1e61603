/*
 * Turns line points into articles whose 3D models are lists of primitive shapes in the article's
 * own frame, which Article wraps with a rectangular outline into a writer. The fixed models place
 * their parts by hand; VariedModel derives every part from the variant number and index alone, and
 * RandomArticles draws variants from a seeded generator and sets the models on a grid.
 */
#include "ArticleModels.h"

#include <cmath>

#include "SplitMix.h"

namespace tk3d::gen {

namespace {

using namespace tk3dw;

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kBrick = 0x3050A0, kPlaster = 0xB8D8E8, kRoof = 0x303870, kWindow = 0x604020,
                   kDark = 0x303030, kGrey = 0x909090, kWood = 0x20508C, kWhite = 0xF0F0F0;

// The outline is always the closed rectangle from (0, 0) to (width, depth), its lines running
// corner to corner; x and y only place the object.
WObjectWriter Article(double x, double y, double width, double depth, std::vector<WShape> shapes,
                      uint32_t color = kDark) {
    WRailObject o;
    o.x = x;
    o.y = y;
    o.color = color;
    o.lines = {{.x1 = 0, .y1 = 0, .x2 = width, .y2 = 0},
               {.x1 = width, .y1 = 0, .x2 = width, .y2 = depth},
               {.x1 = width, .y1 = depth, .x2 = 0, .y2 = depth},
               {.x1 = 0, .y1 = depth, .x2 = 0, .y2 = 0}};
    o.shapes = std::move(shapes);
    return RailObjectWriter(std::move(o));
}

WShape Block(double x0, double y0, double z0, double x1, double y1, double z1, uint32_t color) {
    return Box(BoxCorners(x0, y0, z0, x1, y1, z1, color));
}

// A flat face of four corners, seen filled from the side they wind
// counter-clockwise on.
WShape Face(std::vector<WVertex> corners, uint32_t color, uint8_t cull = 2) {
    // Only the first corner gets the colour and flag 1.
    corners[0].color = color;
    corners[0].flags = 1;
    WVertexList l;
    l.mode = 9;
    l.vertices = std::move(corners);
    l.cullMode = cull;
    return Linie(l);
}

WVertexList At(double x, double y, double z, uint32_t color, uint8_t cull = 2) { return Centre(x, y, z, color, cull); }

// A gabled roof over [x0, x1] x [y0, y1] from eaves height z to ridge
// height z + rise, the ridge along X.
void GableRoof(std::vector<WShape>& s, double x0, double y0, double x1, double y1, double z, double rise) {
    // Each slope runs from one eave up to the ridge at mid depth ym, the two listed in opposite
    // orders so that each faces up on its own side; for y0 = -10, y1 = 130 the ridge lies at y =
    // 60.
    const double ym = (y0 + y1) / 2, top = z + rise;
    s.push_back(Face({{x0, y0, z}, {x1, y0, z}, {x1, ym, top}, {x0, ym, top}}, kRoof));
    s.push_back(Face({{x1, y1, z}, {x0, y1, z}, {x0, ym, top}, {x1, ym, top}}, kRoof));
    WVertexList gables;
    gables.mode = 4;
    gables.cullMode = 2;
    gables.vertices = {{x0, y1, z, kPlaster, 1}, {x0, ym, top}, {x0, y0, z}, {x1, y0, z}, {x1, ym, top}, {x1, y1, z}};
    s.push_back(Linie(gables));
}

}  // namespace

WObjectWriter StationBuilding(double x, double y, const std::string& name) {
    // The hall stands 30 in front of the street side and 30 higher, its own roof crossing the main
    // ridge.
    constexpr double w = 600, d = 120, h = 80;
    std::vector<WShape> s;
    s.push_back(Block(0, 0, 0, w, d, 6, kGrey));  // plinth
    s.push_back(Block(0, 0, 6, w, d, h, kPlaster));
    s.push_back(Block(w / 2 - 80, -30, 0, w / 2 + 80, d, h + 30, kBrick));  // the middle hall
    GableRoof(s, -10, -10, w + 10, d + 10, h, 45);
    GableRoof(s, w / 2 - 90, -40, w / 2 + 90, d + 10, h + 30, 40);
    // Windows and doors on the track side (+Y) and the street side (-Y).
    for (int i = 0; i < 8; ++i) {
        const double wx = 30 + i * 70;
        // Places run x = 30 to 520, 70 apart; those between 200 and 380 lie behind the hall (x 220
        // to 380), so 240 and 310 are dropped, leaving six per side.
        if (wx > w / 2 - 100 && wx < w / 2 + 80) continue;
        // Each sits 0.5 off the wall; the track-side corners run the other way so both sides wind
        // counter-clockwise seen from outside.
        s.push_back(Face({{wx, -0.5, 25}, {wx + 30, -0.5, 25}, {wx + 30, -0.5, 65}, {wx, -0.5, 65}}, kWindow));
        s.push_back(Face({{wx + 30, d + 0.5, 25}, {wx, d + 0.5, 25}, {wx, d + 0.5, 65}, {wx + 30, d + 0.5, 65}}, kWindow));
    }
    s.push_back(Face({{w / 2 - 25, -30.5, 0}, {w / 2 + 25, -30.5, 0}, {w / 2 + 25, -30.5, 70}, {w / 2 - 25, -30.5, 70}}, kWood));
    // A clock over the door, the chimneys, the lamps at the corners.
    s.push_back(Disk(At(w / 2, -30.5, 88, kWhite), {90, 0, 0}, 0, 12, 16));
    // The dark disk lies 0.1 further out than the white face, its third argument 10 where the
    // face's is 0, so it draws a rim over the face.
    s.push_back(Disk(At(w / 2, -30.6, 88, kDark), {90, 0, 0}, 10, 12, 16));
    for (double cx : {80.0, w - 80}) s.push_back(Block(cx, 40, h + 10, cx + 16, 56, h + 70, kBrick));
    for (double lx : {-20.0, w + 20}) {
        s.push_back(Cylinder(At(lx, -20, 0, kDark), {}, 2, 1.5, 70, 8, 1));
        s.push_back(Sphere(At(lx, -20, 74, kWhite), {}, 6, 10, 8));
    }
    // The name on a board under the hall's gable.
    s.push_back(Block(w / 2 - 70, -33, 95, w / 2 + 70, -31, 108, kWhite));
    // The board spans x 230 to 370 and z 95 to 108; the text starts 6 in from its left, 0.5 in
    // front of it, and its 128 by 9 keeps it inside.
    s.push_back(Text3D(At(w / 2 - 64, -33.5, 97, kDark, 2),
                       {.text = name, .rot = {90, 0, 0}, .depth = 1, .bold = 1, .width = 128, .height = 9}));
    return Article(x, y, w, d, std::move(s));
}

WObjectWriter Signal(double x, double y, int facing) {
    // Facing 0 counts as +1; f mirrors every part that depends on the lamp side.
    const double f = facing >= 0 ? 1 : -1;
    std::vector<WShape> s;
    s.push_back(Block(-8, -8, 0, 8, 8, 8, kGrey));  // foundation
    s.push_back(Cylinder(At(0, 0, 8, kDark), {}, 3, 2.5, 110, 10, 1));
    s.push_back(Block(-5, -7, 95, 5, 7, 135, kDark));  // screen
    s.push_back(Cylinder(At(0, 0, 135, kDark), {}, 5, 0, 4, 10, 1));  // cap
    // Lamps facing along the track: a lit disk and a hood above each.
    const uint32_t lamps[] = {0x0000E0, 0x00C000, 0x00C0F0};
    for (int i = 0; i < 3; ++i) {
        // Lamps at z 126, 115 and 104 on the screen's 95 to 135, each 0.2 out from its face at x =
        // ±5.
        const double z = 126 - i * 11;
        s.push_back(Disk(At(5.2 * f, 0, z, lamps[i]), {0, 90 * f, 0}, 0, 3.5, 12));
        s.push_back(PartialCylinder(At(5.2 * f, 0, z, kDark),
                                    {.base = 4.5, .top = 4.5, .height = 4 * f, .segments = 8, .sweep = 180,
                                     .turn = {0, 90, 0}, .baseY = 4.5, .startAngle = 270}));
    }
    // A ladder up the mast.
    WVertexList ladder;
    ladder.mode = 1;
    // Eleven rungs, z 12 to 92 every 8, each a pair of points on the side away from the lamps.
    for (double z = 12; z < 95; z += 8) {
        ladder.vertices.push_back({-3 * f, -4, z, kGrey});
        ladder.vertices.push_back({-3 * f, 4, z, kGrey});
    }
    s.push_back(Linie(ladder));
    return Article(x - 8, y - 8, 16, 16, std::move(s));
}

WObjectWriter Footbridge(double x, double y, double span, double deck) {
    constexpr double w = 40, tower = 60;
    std::vector<WShape> s;
    // Stair towers at both ends, the deck between them.
    for (double ty : {0.0, span - tower}) {
        s.push_back(Block(0, ty, 0, w, ty + tower, deck + 45, kBrick));
        GableRoof(s, -4, ty - 4, w + 4, ty + tower + 4, deck + 45, 20);
    }
    s.push_back(Block(0, tower, deck - 6, w, span - tower, deck, kGrey));
    // Railings: a post at every 30 mm and two rails, as lines and strips.
    for (double rx : {1.0, w - 1}) {
        WVertexList rail;
        rail.mode = 8;
        rail.cullMode = 0;
        rail.vertices = {{rx, tower, deck, kWhite, 1}, {rx, tower, deck + 25}, {rx, span - tower, deck},
                         {rx, span - tower, deck + 25}};
        s.push_back(Linie(rail));
    }
    // A flat arch over the deck, its feet on the deck ends: a bent tube
    // turned about X so that its bend is symmetric about the middle, with
    // hangers down to the deck.
    const double half = (span - 2 * tower) / 2, rise = 60;
    // The arch is the circle through both deck ends rising 60 at mid span: r follows from half
    // chord and rise, alpha is half its angle, and the centre lies r cos alpha below the deck. For
    // span 400: half 140, r = 23200 / 120 ≈ 193.3, alpha ≈ 0.81, centre ≈ 133.3 below the deck,
    // top at deck + 60.
    const double r = (half * half + rise * rise) / (2 * rise);
    const double alpha = std::asin(half / r);
    const double centreZ = deck - r * std::cos(alpha);
    for (double ax : {3.0, w - 3}) {
        s.push_back(BentCylinder(At(ax, span / 2, centreZ, kGrey),
                                 {.base = 3, .top = 3, .segments = 8, .sweep = 2 * alpha,
                                  .turn = {90 - alpha * 180 / kPi, 0, 0}, .baseY = 3},
                                 16, r));
        WVertexList hangers;
        hangers.mode = 1;
        for (double hy = -half + 30; hy < half - 20; hy += 30) {
            hangers.vertices.push_back({ax, span / 2 + hy, deck, kDark});
            // Each top is the arc's height at offset hy; with half 140 the hangers stand at hy =
            // -110, -80, ..., 100, eight of them.
            hangers.vertices.push_back({ax, span / 2 + hy, centreZ + std::sqrt(r * r - hy * hy), kDark});
        }
        s.push_back(Linie(hangers));
    }
    // Piers under the deck ends.
    for (double py : {tower + 10, span - tower - 10})
        s.push_back(EllipticCylinder(At(w / 2, py, 0, kGrey), {}, 12, 12, deck - 6, 12, 1, 6));
    return Article(x, y, w, span, std::move(s));
}

WObjectWriter WaterTower(double x, double y) {
    std::vector<WShape> s;
    // The bound 2π - 0.1 keeps exactly four legs, at 0, π/2, π and 3π/2, whatever rounding the sum
    // of steps gathers.
    for (double a = 0; a < 2 * kPi - 0.1; a += kPi / 2)
        s.push_back(Cylinder(At(40 + 30 * std::cos(a), 40 + 30 * std::sin(a), 0, kBrick), {}, 5, 4, 100, 10, 1));
    s.push_back(Block(5, 5, 100, 75, 75, 106, kGrey));
    // The tank rises from the platform top at 106 to 156, where the roof shell sits.
    s.push_back(PipeSegment(At(40, 40, 106, 0x406080),
                            {.base = 32, .top = 32, .height = 50, .segments = 24, .sweep = 360, .baseY = 32},
                            3, kDark, kDark, kGrey, 2));
    s.push_back(Shell(At(40, 40, 156, kRoof), {.azimuth = 2 * kPi, .elevation = kPi / 2, .radius = 38, .stacks = 6, .slices = 24}, 2,
                      kDark, kRoof));
    s.push_back(PartialSphere(At(40, 40, 190, kDark), {.azimuth = 2 * kPi, .elevation = kPi / 2, .radius = 5, .stacks = 3, .slices = 8}));
    // The outflow pipe bends down to the track.
    s.push_back(BentCylinder(At(40, 78, 120, kDark), {.base = 4, .top = 4, .segments = 8, .sweep = kPi / 2, .baseY = 4}, 6, 20));
    return Article(x, y, 80, 80, std::move(s));
}

WObjectWriter NameBoard(double x, double y, const std::string& text) {
    // 14 per character plus 30; "Halt" gives 86, posts at 10 and 76, and text 62 wide from x = 12.
    const double w = 30 + 14 * double(text.size());
    std::vector<WShape> s;
    for (double px : {10.0, w - 10}) s.push_back(Cylinder(At(px, 5, 0, kWood), {}, 3, 3, 60, 8, 1));
    s.push_back(Block(0, 2, 55, w, 8, 85, kWhite));
    s.push_back(Block(-2, 1.5, 53, w + 2, 8.5, 55, kDark));
    s.push_back(Text3D(At(12, 1.5, 60, 0x202020, 2),
                       {.text = text, .rot = {90, 0, 0}, .depth = 2, .bold = 1, .width = w - 24, .height = 20}));
    return Article(x, y, w, 10, std::move(s));
}

WObjectWriter VariedModel(double x, double y, int primitives, uint32_t variant) {
    std::vector<WShape> s;
    const uint32_t colors[] = {kBrick, kPlaster, kRoof, kGrey, kWood, 0x208020};
    for (int i = 0; i < primitives; ++i) {
        // 13 is 4 modulo 9 and 4 is coprime to 9, so any nine consecutive primitives take all nine
        // kinds; with no randomness, a variant and size always give the same model.
        const uint32_t kind = (variant * 7 + uint32_t(i) * 13) % 9;
        const uint32_t color = colors[(variant + uint32_t(i)) % 6];
        // A 5 by 5 grid 20 apart, then a layer 30 higher every 25 primitives: i = 27 lands at (50,
        // 10, 30).
        const double px = 10 + (i % 5) * 20, py = 10 + (i / 5 % 5) * 20, pz = (i / 25) * 30;
        switch (kind) {
            case 0: s.push_back(Block(px - 8, py - 8, pz, px + 8, py + 8, pz + 20, color)); break;
            case 1: s.push_back(Cylinder(At(px, py, pz, color), {}, 6, 5, 25, 16, 1)); break;
            case 2: s.push_back(Sphere(At(px, py, pz + 8, color), {}, 8, 16, 12)); break;
            case 3: s.push_back(Disk(At(px, py, pz + 25, color), {}, 0, 7, 16)); break;
            case 4:
                s.push_back(PartialSphere(At(px, py, pz, color),
                                          {.azimuth = 2 * kPi, .elevation = kPi / 2, .radius = 8, .stacks = 6, .slices = 16}));
                break;
            case 5:
                s.push_back(PartialCylinder(At(px, py, pz, color),
                                            {.base = 7, .top = 7, .height = 20, .segments = 16, .sweep = 360, .baseY = 7}));
                break;
            case 6:
                s.push_back(PipeSegment(At(px, py, pz, color),
                                        {.base = 5, .top = 5, .height = 15, .segments = 16, .sweep = 360, .baseY = 5}, 2,
                                        kDark, color, color, 1));
                break;
            case 7:
                s.push_back(BentCylinder(At(px, py, pz, color), {.base = 3, .top = 3, .segments = 8, .sweep = kPi / 2}, 8, 10));
                break;
            default: {
                WVertexList roof;
                roof.mode = 9;
                roof.cullMode = 0;
                roof.vertices = {{px - 9, py - 9, pz + 22, color, 1}, {px + 9, py - 9, pz + 22}, {px, py + 9, pz + 30}};
                s.push_back(Linie(roof));
            }
        }
    }
    // The outline is 110 square, and its colour follows the variant as the parts' colours do.
    return Article(x, y, 110, 110, std::move(s), colors[variant % 6]);
}

std::vector<WObjectWriter> RandomArticles(int32_t count, uint64_t seed) {
    constexpr double kSpacing = 150;
    constexpr uint32_t kVariants = 40;
    // 10 models give side 4 and rows of 4, 4 and 2 from y = 200, 150 apart; count 0 gives an empty
    // list.
    const auto side = int32_t(std::ceil(std::sqrt(double(count))));
    TSplitMix rng(seed ^ 0xA57C1E5ull);
    std::vector<WObjectWriter> out;
    out.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t variant = rng.Below(kVariants);
        // 7v mod 31 lies in 0 to 30, so a model has 20 to 50 primitives; variant 5 gives 20 + 35 %
        // 31 = 24.
        const int primitives = 20 + int(variant * 7 % 31);
        out.push_back(VariedModel((i % side) * kSpacing, 200 + (i / side) * kSpacing, primitives, variant));
    }
    return out;
}

}  // namespace tk3d::gen
