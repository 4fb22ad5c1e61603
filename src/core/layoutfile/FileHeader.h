// Recognises the format of a layout file from its first ten bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

namespace tk3d {

class TCLStream;

inline constexpr int kHeaderSize = 10;

// Applies the header forms to the ten bytes already read (a file whose first
// byte is 0x1A is handled by the caller). Reads the file version and the
// extra word where the form has them and sets the stream's Is32BitFile and
// IsANSIFile. False when the header matches no form.
bool CheckFileHeader(const uint8_t (&header)[kHeaderSize], TCLStream& stream,
                     std::optional<int32_t>& fileVersion, int32_t& extra);

// Reads the header at the stream's start as the loader does, the 16-bit form
// (first byte 0x1A) included: false when it matches no form. Raises
// "Stream-Lesefehler" when a form's version word is cut off.
bool ReadFileHeader(TCLStream& stream, std::optional<int32_t>& fileVersion);

// The most bytes ReadFileHeader looks at: signature, version and extra word.
inline constexpr int kHeaderProbeSize = kHeaderSize + 8;

// Whether a file whose first bytes these are starts like a layout, so that
// opening it may replace the open one (it can still fail further on).
// size may be less than kHeaderProbeSize for a short file.
bool StartsLikeLayout(const uint8_t* bytes, size_t size);

}  // namespace tk3d
