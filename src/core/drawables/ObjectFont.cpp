/*
 * Holds either a key of the process-wide font cache, once registered, or a font number read from
 * the file. Load reads the form the object's version stores, and Resolve later turns a number into
 * a registered font. A key taken with AddFont is released once: when it is replaced, overwritten
 * by a number, or at destruction.
 */
#include "drawables/ObjectFont.h"

#include "layoutfile/LogFonts.h"
#include "layoutfile/Stream.h"
#include "obj3d/FontCache.h"

namespace tk3d {

TObjectFont::~TObjectFont() {
    if (fRegistered) FontCache().ReleaseFont(fKey);
}

void TObjectFont::Load(TCLStream& stream, uint16_t version, bool form16InOldFiles) {
    if (!stream.Is32BitFile && form16InOldFiles)
        Register(ReadLogFont16(stream));
    else if (version < kVersionFontNumber)
        Register(ReadLogFontA(stream));
    else {
        // The previous key is released before fKey is reused to hold a plain number.
        if (fRegistered) FontCache().ReleaseFont(fKey);
        fRegistered = false;
        fKey = stream.ReadInteger();
    }
}

void TObjectFont::Resolve(const TFontTable& table) {
    // A font registered while loading stays, so only stored numbers are looked up.
    if (fRegistered) return;
    const int32_t number = fKey;
    fKey = 0;
    Register(table.GetLogFont(number));
}

void TObjectFont::Register(const TLogFontW& font) {
    if (fRegistered) FontCache().ReleaseFont(fKey);
    fKey = FontCache().AddFont(font);
    fRegistered = true;
}

TLogFontW TObjectFont::LogFont() const { return fRegistered ? FontCache().GetLogFont(fKey) : TLogFontW{}; }

}  // namespace tk3d
