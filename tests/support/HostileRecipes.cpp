#include "HostileRecipes.h"


#include "WriteObjects.h"
#include "WriteTracks.h"

namespace tk3dw {

namespace {

int32_t IntegerAt(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | b[at + size_t(i)];
    return int32_t(v);
}

void PutInteger(std::vector<uint8_t>& b, size_t at, int32_t value) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(uint32_t(value) >> (8 * i));
}

// Starts of the frames of class `id` that end `size` bytes after they start.
std::vector<size_t> FramesOf(const std::vector<uint8_t>& b, int16_t id, size_t size) {
    std::vector<size_t> starts;
    for (size_t p = 0; p + 6 <= b.size(); ++p)
        if (b[p] == uint8_t(id) && b[p + 1] == uint8_t(uint16_t(id) >> 8) &&
            IntegerAt(b, p + 2) == int32_t(p + size))
            starts.push_back(p);
    return starts;
}

WRailObject PlainObject(int32_t number) {
    WRailObject o;
    o.number = number;
    o.lines = {{.x2 = 10}};
    return o;
}

}  // namespace

std::vector<uint8_t> OverlappingStateFrames(int states) {
    WTrack t = StraightTrack(100, {});
    t.version = 2583;
    t.states = std::vector<WState>(size_t(states));
    WDocument d;
    d.objects = {TrackWriter(t)};
    std::vector<uint8_t> b = LayoutFile(d);
    // Every state frame is 22 bytes (ID, end, version, from, to, count):
    // its count now claims the rest of the file as line indices.
    for (size_t frame : FramesOf(b, ids::TrackState, 22))
        PutInteger(b, frame + 18, int32_t((b.size() - (frame + 22)) / 4));
    return b;
}

std::vector<uint8_t> LabelsRunningPastTheirFrames(int objects) {
    constexpr int kLabels = 256;
    // A label of version 6: the ID, end, version and text length make the
    // 12 bytes its frame declares; the record after the text is 22 bytes.
    constexpr size_t kRecord = 22;
    WLabel label{.text = "ab"};
    TLayoutWriter probe;
    WriteLabel(probe, label);
    const size_t labelFrame = probe.Pos();

    WDocument d;
    for (int i = 0; i < objects; ++i) {
        WRailObject o = PlainObject(2 + i);
        o.version = 2598;
        o.labels.assign(kLabels, label);
        d.objects.push_back(RailObjectWriter(o));
    }
    std::vector<uint8_t> b = LayoutFile(d);
    // The records follow the document. A text of UTF-16 units needs an even
    // distance to its record, so every slot holds the record twice, at an
    // even and at an odd offset.
    constexpr size_t kSlot = 2 * kRecord + 2;
    const size_t records = b.size();
    b.resize(records + kLabels * kSlot, 0);
    for (int k = 0; k < kLabels; ++k)
        for (size_t copy : {size_t(0), kRecord + 1}) {
            uint8_t* r = &b[records + size_t(k) * kSlot + copy];
            r[0] = 1;           // shown
            r[9] = uint8_t(k);  // kind: every label of an object is kept
            r[14] = 17;         // align
        }
    int k = 0;
    for (size_t frame : FramesOf(b, ids::Beschriftung, labelFrame)) {
        const size_t text = frame + 12;
        size_t record = records + size_t(k % kLabels) * kSlot;
        if ((record - text) % 2) record += kRecord + 1;
        PutInteger(b, frame + 2, int32_t(frame + 12));
        PutInteger(b, frame + 8, int32_t((record - text) / 2));
        ++k;
    }
    return b;
}

std::vector<uint8_t> DocumentsInFillAreas(int objects) {
    WDocument inner;
    inner.version = 0;
    const auto nested = [inner](TLayoutWriter& w, const WFormat& f) {
        const size_t frame = w.BeginFrame(ids::RailCollection, f.is32);
        WriteCollectionHeader(w, 1, f);
        WriteDocument(w, inner, f);
        w.EndFrame(frame);
    };
    // Empty slots between them keep the file small.
    WDocument d;
    for (int i = 0; i < objects; ++i) {
        if (i > 2 && i < objects - 3) {
            d.objects.push_back([](TLayoutWriter& w, const WFormat&) { w.NullFrame(); });
            continue;
        }
        WRailObject o = PlainObject(2 + i);
        if (i == 1 || i == objects - 2) o.fillAreasFrame = nested;
        d.objects.push_back(RailObjectWriter(o));
    }
    return LayoutFile(d);
}

std::vector<uint8_t> DescendingFontKeys(int fonts) {
    WDocument d;
    d.objects = {RailObjectWriter(PlainObject(2))};
    for (int i = 0; i < fonts; ++i) {
        WFontEntry e;
        e.key = fonts - i;
        e.font.height = -(8 + i % 20);
        d.fonts.push_back(e);
    }
    return LayoutFile(d);
}

std::vector<uint8_t> HubWithLinkedObjects(int spokes) {
    WDocument d;
    d.objects.push_back(RailObjectWriter(PlainObject(2)));
    for (int i = 0; i < spokes; ++i) {
        WRailObject o = PlainObject(3 + i);
        o.links = {0};
        o.dockedTo = 0;
        o.dockLine = 0;
        d.objects.push_back(RailObjectWriter(o));
    }
    return LayoutFile(d);
}

std::vector<WNamedLayout> HostileRecipeLayouts() {
    return {
        {"recipe-overlapping-states", OverlappingStateFrames(40)},
        {"recipe-labels-past-frames", LabelsRunningPastTheirFrames(1)},
        {"recipe-documents-in-fill-areas", DocumentsInFillAreas(2100)},
        {"recipe-descending-font-keys", DescendingFontKeys(200)},
        {"recipe-hub-links", HubWithLinkedObjects(200)},
    };
}

}  // namespace tk3dw
