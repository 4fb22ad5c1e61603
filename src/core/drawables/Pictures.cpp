#include "drawables/Pictures.h"

#include "layoutfile/Errors.h"
#include "layoutfile/Stream.h"
#include "obj3d/GL.h"
#include "platform/Metafile.h"

namespace tk3d {

namespace {

// count bytes that must lie inside the current frame.
std::vector<uint8_t> ReadBytes(TCLStream& stream, int64_t count) {
    stream.CheckCount(count, 1);
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    stream.ReadBuffer(bytes.data(), count);
    return bytes;
}

}  // namespace

void TInflatable::Load(TCLStream& stream) {
    TRailObject::Load(stream);
    Size.X = stream.ReadInteger();
    Size.Y = stream.ReadInteger();
    Flag1 = stream.ReadByte();
    Flag2 = stream.ReadByte();
    Flag3 = stream.ReadByte();
}

TRect TInflatable::GetMyRect(bool) {
    const TPoint p = RoundPoint(Position);
    return NormalizedRect({p.X, p.Y, SatAdd(p.X, Size.X), SatAdd(p.Y, Size.Y)});
}

void TOLERailObject::Load(TCLStream& stream) {
    TInflatable::Load(stream);
    // The document's data run to the frame's end, where reading goes on;
    // a file without frame ends cannot say where they end.
    if (!stream.Is32BitFile) throw EReadError();
}

void TBitmapRailObject::Load(TCLStream& stream) {
    TInflatable::Load(stream);
    const int32_t nameLength = stream.ReadInteger();
    if (nameLength > 0) Name = ReadBytes(stream, nameLength);
    const int32_t size = stream.ReadInteger();
    if (size < 0) throw EReadError();
    BitmapFile = ReadBytes(stream, size);
}

void TMetafileRailObject::Load(TCLStream& stream) {
    TInflatable::Load(stream);
    // The metafile reader takes what is left of the stream; the frame's end
    // bounds it. Without frame ends the metafile's own header must say how
    // long it is.
    if (stream.Is32BitFile) {
        Metafile = ReadBytes(stream, stream.Remaining());
        return;
    }
    std::vector<uint8_t> rest(
        static_cast<size_t>(std::min<int64_t>(stream.Remaining(), kMetafileLengthProbe)));
    const int64_t probe = stream.Read(rest.data(), int64_t(rest.size()));
    stream.Seek(-probe, TSeekOrigin::Current);
    const int64_t length = MetafileLength(rest.data(), size_t(probe));
    if (length <= 0) throw EReadError();
    Metafile = ReadBytes(stream, length);
}

}  // namespace tk3d
