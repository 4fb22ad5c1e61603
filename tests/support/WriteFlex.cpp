#include "WriteFlex.h"

#include <cmath>

namespace tk3dw {

namespace {

constexpr double kPi = 3.14159265358979323846;

void WriteBaseSection(TLayoutWriter& w, const WFlex& t, const WFormat& f) {
    const bool sectionEnd = t.version > 41001;
    const size_t end = sectionEnd ? w.BeginEnd64() : 0;
    if (f.is32)
        w.Integer(t.drawHalfWidth);
    else
        w.SmallInt(int16_t(t.drawHalfWidth));
    w.Extended(t.pieceLength);
    if (t.version > 2593) w.Byte(t.reserved);
    if (sectionEnd) {
        w.Zeros(t.unknownBaseBytes);
        w.EndEnd64(end);
    }
}

void WritePointBlock(TLayoutWriter& w, const WFlex& t) {
    const bool omit = t.pointsOmitted;
    w.Word(t.blockBytes.value_or(omit ? 0 : uint16_t(20 * t.line.size())));
    if (omit) return;
    for (const auto& [x, y] : t.line) {
        w.Extended(x);
        w.Extended(y);
    }
}

void WriteFixedSection(TLayoutWriter& w, const WFlex& t) {
    const int v = t.version;
    const bool sectionEnd = v > 41001;
    const size_t end = sectionEnd ? w.BeginEnd64() : 0;
    if (v > 2583) {
        w.Integer(t.storedCount.value_or(int32_t(t.line.size())));
        w.Extended(t.extra);
        w.Word(uint16_t(t.lineCache.size()));
        w.Raw(t.lineCache.data(), t.lineCache.size());
        w.Word(uint16_t(t.outlineCache.size()));
        w.Raw(t.outlineCache.data(), t.outlineCache.size());
        WritePointBlock(w, t);
        if (v >= 2586 && v <= 2593) {
            w.Bool(t.keepLine);
            w.Bool(t.keepOutline);
        }
        if (v > 2591 || (v >= 2590 && t.clearanceAt2590)) {
            WriteClearance(w, t.clearance1);
            WriteClearance(w, t.clearance2);
        }
        if (v > 2593) w.Byte(t.cacheFlags);
    }
    if (sectionEnd) {
        w.Zeros(t.unknownFixedBytes);
        w.EndEnd64(end);
    }
}

void WriteControls(TLayoutWriter& w, const WFlex& t) {
    w.SmallInt(t.maxIt);
    for (const auto& [x, y] : t.controls) {
        w.Extended(x);
        w.Extended(y);
    }
}

void WriteBezierSections(TLayoutWriter& w, const WFlex& t, const WFormat& f) {
    if (t.version >= 2587) {
        WriteFixedSection(w, t);
        WriteControls(w, t);
        return;
    }
    w.Zeros(f.is32 ? 2 + 4 + 10 : 2 + 10);
    WriteControls(w, t);
    w.Bool(t.keepOutline);
    w.Bool(t.keepLine);
}

// The old caches: a byte count (halved in 16-bit files) and integer points.
void WriteOldCache(TLayoutWriter& w, const std::vector<std::pair<int32_t, int32_t>>& points, bool is32) {
    const size_t bytes = points.size() * (is32 ? 8 : 4);
    w.Word(uint16_t(is32 ? bytes : bytes / 2));
    for (const auto& [x, y] : points) {
        if (is32) {
            w.Integer(x);
            w.Integer(y);
        } else {
            w.SmallInt(int16_t(x));
            w.SmallInt(int16_t(y));
        }
    }
}

void WriteTransitionSections(TLayoutWriter& w, const WFlex& t, const WFormat& f) {
    const int v = t.version;
    if (v > 2587) {
        WriteFixedSection(w, t);
        w.Byte(t.mirrored);
        w.Extended(t.endAngle);
        w.Extended(t.radius);
        w.Extended(t.auxValue);
    } else {
        if (v >= 2584) WriteFixedSection(w, t);
        w.Extended(t.endAngle);
        w.Extended(t.radius);
        w.Extended(t.auxValue);
        w.Byte(t.mirrored);
    }
    w.Extended(t.exponent);
    if (v >= 2584) {
        w.Byte(t.cubicFormula);
        return;
    }
    w.Extended(t.extra);
    if (v <= 2569) return;
    const int32_t n = int32_t(t.oldLineCache.size());
    if (f.is32)
        w.Integer(n);
    else
        w.SmallInt(int16_t(n));
    WriteOldCache(w, t.oldLineCache, f.is32);
    std::vector<std::pair<int32_t, int32_t>> outline(2 * t.oldLineCache.size());
    WriteOldCache(w, outline, f.is32);
    if (v >= 2576) WritePointBlock(w, t);
    if (v >= 2582) w.Byte(t.cubicFormula);
}

void WriteHelixSection(TLayoutWriter& w, const WFlex& t, const WFormat& f) {
    if (f.is32)
        w.Integer(t.turns);
    else
        w.SmallInt(int16_t(t.turns));
    w.Extended(t.radius);
    w.Extended(t.projectedRadius);
    w.Extended(t.restAngle);
    w.Extended(t.helixHeight);
}

WXY Turned(const WXY& p, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {p.first * c - p.second * s, p.first * s + p.second * c};
}

WPoint FlexEnd(const WXY& at, double direction, double height) {
    WPoint p;
    p.x = at.first;
    p.y = at.second;
    p.direction = direction;
    p.height = height;
    return p;
}

WFlex FlexPiece(const WPlacement& at, const WTrackStyle& style, int16_t classId) {
    WFlex t;
    static_cast<WTrack&>(t) = GeneratedPiece(at, style);
    t.classId = classId;
    t.drawHalfWidth = int32_t(std::lround(style.width / 2));
    return t;
}

// The centre line turned by the placement's angle; point 1 at its end with
// the direction of the last segment.
void LayLine(WFlex& t, const std::vector<WXY>& line, const WPlacement& at) {
    for (const WXY& p : line) t.line.push_back(Turned(p, at.angle));
    const WXY& a = t.line[t.line.size() - 2];
    const WXY& b = t.line.back();
    const double out = std::atan2(b.second - a.second, b.first - a.first);
    t.points = {FlexEnd({0, 0}, at.angle + kPi, at.height), FlexEnd(b, out, at.height + at.rise)};
}

void WriteFlexSections(TLayoutWriter& w, const WFlex& t, const WFormat& f) {
    WriteBaseSection(w, t, f);
    switch (t.classId) {
        case ids::FixedFlex:
            WriteFixedSection(w, t);
            break;
        case ids::FlexParallele:
            WriteFixedSection(w, t);
            if (t.version >= 2585) {
                w.Integer(t.reference);
                w.Extended(t.distance);
            }
            break;
        case ids::CustomFlex:
            WriteFixedSection(w, t);
            w.WriteString(t.customText, f.ansi);
            break;
        case ids::FlexGleis:
            WriteBezierSections(w, t, f);
            break;
        case ids::VorbildUeBog:
            WriteTransitionSections(w, t, f);
            break;
        case ids::Wendel:
        case ids::FlexBogen:
            WriteHelixSection(w, t, f);
            break;
        default:  // the straight flex has no section of its own
            break;
    }
}

}  // namespace

WTrack AsTrack(const WFlex& t) {
    WTrack track = t;
    track.subclassSections = [flex = t](TLayoutWriter& w, const WFormat& f) { WriteFlexSections(w, flex, f); };
    return track;
}

void WriteFlex(TLayoutWriter& w, const WFlex& t, const WFormat& f) { WriteTrack(w, AsTrack(t), f); }

WObjectWriter FlexWriter(WFlex t) {
    return [t = std::move(t)](TLayoutWriter& w, const WFormat& f) { WriteFlex(w, t, f); };
}

WTransition CubicTransition(double radius, double alpha) {
    WTransition c;
    const double t = std::tan(alpha);
    c.k = 1 / (12 * radius * radius * t);
    c.L = 2 * radius * t;
    c.h = c.k * c.L * c.L * c.L;
    return c;
}

WXY BezierPoint(const std::array<WXY, 4>& c, double t) {
    const double u = 1 - t;
    const double b[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
    WXY p{0, 0};
    for (int i = 0; i < 4; ++i) {
        p.first += b[i] * c[size_t(i)].first;
        p.second += b[i] * c[size_t(i)].second;
    }
    return p;
}

WFlex FixedFlexTrack(const std::vector<WXY>& line, const WPlacement& at, const WTrackStyle& style) {
    WFlex t = FlexPiece(at, style, ids::FixedFlex);
    LayLine(t, line, at);
    return t;
}

WFlex BezierFlexTrack(const std::array<WXY, 4>& controls, const WPlacement& at, const WTrackStyle& style) {
    WFlex t = FlexPiece(at, style, ids::FlexGleis);
    for (size_t i = 0; i < 4; ++i) t.controls[i] = Turned(controls[i], at.angle);
    LayLine(t, {t.controls[2], t.controls[3]}, {.height = at.height, .rise = at.rise});
    t.line = {};
    t.points[0].direction = at.angle + kPi;
    // Writers store the count of the rebuilt line but none of its points.
    t.storedCount = 129;
    t.pointsOmitted = true;
    return t;
}

WFlex TransitionTrack(double radius, double alpha, double n, bool mirrored, const WPlacement& at,
                      const WTrackStyle& style) {
    WFlex t = FlexPiece(at, style, ids::VorbildUeBog);
    const WTransition c = CubicTransition(radius, alpha);
    const double sign = mirrored ? -1 : 1;
    std::vector<WXY> line;
    const long last = std::lround(c.L);
    for (long i = 0; i <= last; ++i) {
        const double x = double(i);
        line.push_back({x, sign * c.k * x * x * x});
    }
    LayLine(t, line, at);
    t.points[1].x = Turned({c.L, sign * c.h}, at.angle).first;
    t.points[1].y = Turned({c.L, sign * c.h}, at.angle).second;
    t.points[1].direction = at.angle + sign * alpha;
    t.mirrored = mirrored ? 1 : 0;
    t.endAngle = alpha;
    t.radius = radius;
    t.exponent = n;
    t.cubicFormula = 1;
    return t;
}

WFlex HelixTrack(double radius, int32_t turns, double restAngle, const WPlacement& at,
                 const WTrackStyle& style) {
    WFlex t = FlexPiece(at, style, ids::Wendel);
    const double sweep = turns * 2 * kPi + restAngle;
    t.rails.push_back(CurveRail(0, 0, at.angle, radius, sweep, style.width));
    const WRailLine& arc = t.rails.back();
    t.points = {FlexEnd({0, 0}, at.angle + kPi, at.height),
                FlexEnd({arc.x2, arc.y2}, at.angle + sweep, at.height + at.rise)};
    t.turns = turns;
    t.radius = radius;
    t.projectedRadius = radius;
    t.restAngle = restAngle;
    t.helixHeight = at.rise;
    return t;
}

WFlex ParallelFlexTrack(const WFlex& of, int32_t reference, double distance, const WTrackStyle& style) {
    WFlex t = of;
    static_cast<WTrack&>(t) = GeneratedPiece({.x = of.x, .y = of.y, .angle = of.angle}, style);
    t.classId = ids::FlexParallele;
    t.reference = reference;
    t.distance = distance;
    t.line.clear();
    // Each point moves to the left of the direction towards its neighbour.
    const std::vector<WXY>& src = of.line;
    for (size_t i = 0; i < src.size(); ++i) {
        const WXY& a = src[i + 1 < src.size() ? i : i - 1];
        const WXY& b = src[i + 1 < src.size() ? i + 1 : i];
        const double d = std::atan2(b.second - a.second, b.first - a.first);
        t.line.push_back({src[i].first - distance * std::sin(d), src[i].second + distance * std::cos(d)});
    }
    const WXY start = t.line.front();
    for (WXY& p : t.line) p = {p.first - start.first, p.second - start.second};
    t.x += start.first;
    t.y += start.second;
    t.points = of.points;
    for (WPoint& p : t.points) p.partnerObject = p.partnerPoint = -1;
    t.points[0].x = t.points[0].y = 0;
    t.points[1].x = t.line.back().first;
    t.points[1].y = t.line.back().second;
    return t;
}

}  // namespace tk3dw
