// Resolution of Windows logical fonts to font files: face name, weight and
// italic flag. On the desktop fontconfig matches them, whose aliases put
// the metric-compatible faces in place of the Windows ones; where there is
// no fontconfig (the browser) the same aliases pick among the bundled
// Liberation faces.
#pragma once
#include <string>

#include "platform/WinTypes.h"

namespace tk3d {

struct TFontFile {
    std::string Path;  // empty when no font is installed at all
    int Index = 0;     // face index inside the file
    bool operator<(const TFontFile& o) const { return Path != o.Path ? Path < o.Path : Index < o.Index; }
};

// With the host's resolver: fontconfig, or the bundled faces.
TFontFile ResolveFontFile(const TLogFontW& font);

// The Liberation face in `folder` (holding the files as fonts-liberation
// names them) that fontconfig's metric aliases would choose: Arial and
// Helvetica become Sans, their narrow forms Sans Narrow, Times New Roman
// and serif faces Serif, Courier New and fixed-pitch faces Mono, all others
// Sans.
TFontFile ResolveBundledFont(const TLogFontW& font, const std::string& folder);

}  // namespace tk3d
