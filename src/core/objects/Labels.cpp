/*
 * Reads object labels from the layout stream across its format versions, works out the text, font,
 * colour and rectangle each label shows from its kind and the global settings, and keeps the
 * per-object label lists. Load may leave a font record whose Font is still a table key; Resolve
 * later swaps that key for a font-cache handle, and the destructor releases only such a handle.
 * GetRect builds on the others: it measures ComposedText, which extends GetText, in KindFont and
 * places the result at the owner's anchor.
 */
#include "objects/Labels.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "layoutfile/GlobalState.h"
#include "layoutfile/Stream.h"
#include "obj3d/FontCache.h"
#include "objects/BasicRailObject.h"
#include "objects/Geometry.h"
#include "platform/FontMetrics.h"
#include "platform/TextCodec.h"

namespace tk3d {

TFontData::~TFontData() {
    // Before Resolve, Font holds a table key and not a cache handle, so nothing is released.
    if (fResolved) FontCache().ReleaseFont(Font);
}

void TFontData::Resolve(const TFontTable& table) {
    // A second call returns here, so a handle is never looked up again as a table key.
    if (fResolved) return;
    Font = FontCache().AddFont(table.GetLogFont(Font));
    fResolved = true;
}

// Unresolved data gives a default-constructed font, not the one the key names.
TLogFontW TFontData::LogFont() const { return fResolved ? FontCache().GetLogFont(Font) : TLogFontW{}; }

std::string EmptyLabelText() { return "(leer)"; }

void TBeschriftung::Load(TCLStream& stream) {
    Version = stream.ReadWord();
    // Versions 1 to 3 store offsets as small integers; angle and alignment appear only from 2, the
    // rotation flags only from 3.
    if (Version < 4) {
        Text = stream.StrRead();
        Shown = stream.ReadBoolean();
        Offset.X = stream.ReadSmallInt();
        Offset.Y = stream.ReadSmallInt();
        Kind = stream.ReadByte();
        if (Version > 1) {
            Angle = stream.ReadSmallInt();
            Align = stream.ReadWord();
        }
        if (Version > 2) {
            RotatePosition = stream.ReadBoolean();
            RotateText = stream.ReadBoolean();
        }
    } else {
        Text = Version > 5 ? stream.ReadString() : stream.StrRead();
        Shown = stream.ReadBoolean();
        Offset.X = stream.ReadInteger();
        Offset.Y = stream.ReadInteger();
        Kind = stream.ReadByte();
        Angle = stream.ReadInteger();
        Align = stream.ReadWord();
        RotatePosition = stream.ReadBoolean();
        RotateText = stream.ReadBoolean();
        if (Version > 4) {
            // From version 5 a sized block follows, and the font record counts as 17 bytes of it:
            // a size of 20 reads the record and skips 3, a size of 16 or less reads no record and
            // skips it all.
            int32_t size = stream.ReadInteger();
            if (size > 16) {
                FontData = std::make_unique<TFontData>();
                FontData->Version = stream.ReadInteger();
                FontData->Font = stream.ReadInteger();
                FontData->TextColor = stream.ReadCardinal();
                FontData->BackColor = stream.ReadCardinal();
                FontData->Opaque = stream.ReadBoolean();
                size -= 17;
            }
            if (size > 0) stream.Skip(size);
        }
    }
    // Once read, Version no longer tells the stored layout; the label counts as current.
    Version = kCurrentVersion;
}

std::string TBeschriftung::GetText() {
    // For parameter labels Text is overwritten on every call, so it holds the last length text
    // computed.
    if (Kind == lkParameter && Owner) Text = Owner->LaengeStr();
    return Text.empty() ? EmptyLabelText() : Text;
}

namespace {

std::string WithoutArtNrPrefix(const std::string& s) {
    if (!GlobalSettings.ArtNrWithoutPrefix()) return s;
    // Drops everything up to the first dash: "AB-1234" gives "1234"; text without a dash is kept
    // whole.
    const size_t dash = s.find('-');
    return dash == std::string::npos ? s : s.substr(dash + 1);
}

// Case folding for comparing article texts: ASCII and Latin-1 letters.
std::u16string Folded(const std::string& s) {
    std::u16string u = Utf8ToUtf16(s);
    for (char16_t& c : u) {
        // Adds 32 to A–Z and to U+00C0–U+00DE except U+00D7: 'A' (0x41) becomes 0x61.
        if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c = char16_t(c + 32);
    }
    return u;
}

}  // namespace

std::string TBeschriftung::ComposedText() {
    std::string t = GetText();
    if (Kind == lkArtNr) t = WithoutArtNrPrefix(t);
    // Only description and article-number labels whose owner holds compiled items get item texts
    // appended.
    if ((Kind != lkDescription && Kind != lkArtNr) || !Owner || !Owner->CompiledItems) return t;

    struct TDistinct {
        std::string text;
        int count;
    };
    // In order of first appearance; the index finds a repeated item in
    // constant time (an object may hold many compiled items).
    std::vector<TDistinct> distinct;
    std::unordered_map<std::u16string, size_t> index;
    for (const TCompiledItem& item : *Owner->CompiledItems) {
        // A nonzero Align selects the items' article numbers (with the prefix rule), zero their
        // descriptions.
        std::string text = Align != 0 ? WithoutArtNrPrefix(item.ArtNr) : item.Description;
        std::u16string key = Folded(text);
        // Keyed by the folded text, so items differing only in letter case count as one, shown in
        // the first spelling met.
        const auto [it, added] = index.try_emplace(std::move(key), distinct.size());
        if (added)
            distinct.push_back({std::move(text), 1});
        else
            ++distinct[it->second].count;
    }
    // Base "X" with items a, A, b gives "X+2*a+b".
    for (const TDistinct& d : distinct) {
        t += "+";
        if (d.count > 1) t += std::to_string(d.count) + "*";
        t += d.text;
    }
    return t;
}

bool TBeschriftung::KindShown() const {
    switch (Kind) {
        case lkDescription:
            return GlobalSettings.ShowDescription();
        case lkArtNr:
            return GlobalSettings.ShowArtNr();
        case lkHeight:
            return GlobalSettings.ShowHeights();
        case lkTextInElements:
            return GlobalSettings.ShowElementTexts();
        case lkParameter:
            return GlobalSettings.ShowParamLabels();
        default:
            // Unknown kinds are never shown.
            return false;
    }
}

TLogFontW TBeschriftung::KindFont() const {
    switch (Kind) {
        case lkDescription:
            return GlobalSettings.DescriptionFont();
        case lkArtNr:
            return GlobalSettings.ArtNrFont();
        case lkHeight:
            return GlobalSettings.HeightFont();
        case lkTextInElements:
            // A label's own font counts only once resolved; unknown kinds fall through to the
            // parameter-label font.
            return FontData && FontData->IsResolved() ? FontData->LogFont()
                                                      : GlobalSettings.TextInElementsFont();
        default:
            return GlobalSettings.ParamLabelFont();
    }
}

TColorRef TBeschriftung::KindColor() const {
    switch (Kind) {
        case lkDescription:
            return GlobalSettings.DescriptionColor();
        case lkArtNr:
            return GlobalSettings.ArtNrColor();
        case lkHeight:
            return GlobalSettings.HeightColor();
        case lkTextInElements:
            // The own colour applies even before the font is resolved; parameter and unknown kinds
            // give 0.
            return FontData ? FontData->TextColor : GlobalSettings.TextInElementsColor();
        default:
            return 0;
    }
}

TRect TBeschriftung::GetRect() {
    if (!Shown || !Owner || !KindShown()) return EmptyUnionRect();
    if (GetText().empty()) return EmptyUnionRect();
    const TLogFontW font = KindFont();
    const TTextExtent extent = MeasureText(font, ComposedText());
    TPoint anchor;
    Owner->GetLabelAnchor(*this, anchor);
    // Top stays at the anchor and Bottom lies below it: anchor (10, 20) with extent 40×12 gives
    // {10, 20, 50, 8}.
    TRect r{anchor.X, anchor.Y, SatAdd(anchor.X, extent.cx), SatAdd(anchor.Y, -int64_t(extent.cy))};
    // Angle is in tenths of a degree and turns the other way: 900 rotates by 270 degrees; fonts
    // that are not scalable are never rotated.
    if (Angle != 0 && IsScalableFont(font)) RotateRectBounds(r, anchor, DegToRad((3600.0 - Angle) / 10));
    return r;
}

void TBeschriftungsList::Add(std::unique_ptr<TBeschriftung> label) {
    if (!label) return;
    // Keeps at most one label of each kind; the new one goes to the end of the list.
    std::erase_if(fItems, [&](const auto& l) { return l->Kind == label->Kind; });
    fItems.push_back(std::move(label));
}

TBeschriftung* TBeschriftungsList::ByKind(uint8_t kind) const {
    for (const auto& l : fItems)
        if (l->Kind == kind) return l.get();
    // No label of that kind gives null.
    return nullptr;
}

}  // namespace tk3d
