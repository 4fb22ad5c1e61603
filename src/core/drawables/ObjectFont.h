// The font of a text or a dimension: a key of the process-wide font table.
// Current files store the font's number in the document's font table, which
// is only known once the whole document has been read; older files store
// the font itself.
#pragma once
#include <cstdint>

#include "platform/WinTypes.h"

namespace tk3d {

class TCLStream;
class TFontTable;

class TObjectFont {
public:
    TObjectFont() = default;
    ~TObjectFont();
    TObjectFont(const TObjectFont&) = delete;
    TObjectFont& operator=(const TObjectFont&) = delete;

    // Object versions from which the font is a number of the font table.
    static constexpr uint16_t kVersionFontNumber = 2596;

    // The font as the object's version stores it: the 60-byte ANSI form
    // before kVersionFontNumber (the 50-byte form in 16-bit files when the
    // class stores that there), else the number.
    void Load(TCLStream& stream, uint16_t version, bool form16InOldFiles);
    // Replaces a stored number by the table's font (an unknown number gives
    // an all-zero font); a font registered while loading stays.
    void Resolve(const TFontTable& table);
    // Releases the current key, then registers the font.
    void Register(const TLogFontW& font);
    // The registered font; all zero while only a number is held.
    TLogFontW LogFont() const;
    int32_t Key() const { return fRegistered ? fKey : 0; }
    // The number as read, until Resolve.
    int32_t StoredNumber() const { return fRegistered ? 0 : fKey; }

private:
    int32_t fKey = 0;
    bool fRegistered = false;
};

}  // namespace tk3d
