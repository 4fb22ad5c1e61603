#include "layoutfile/Stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>
#include <typeindex>

#include "layoutfile/ClassRegistry.h"
#include "layoutfile/Extended.h"
#include "objects/WorkProgress.h"
#include "platform/TextCodec.h"
#include "platform/WholeFile.h"

namespace tk3d {

int64_t TCLStream::Read(void* buffer, int64_t count) {
    if (count <= 0 || fPos >= fLimit) return 0;
    if (count > fLimit - fPos) count = fLimit - fPos;
    std::memcpy(buffer, fData + fPos, size_t(count));
    fPos += count;
    return count;
}

int64_t TCLStream::Seek(int64_t offset, TSeekOrigin origin) {
    int64_t base = 0;
    if (origin == TSeekOrigin::Current) base = fPos;
    if (origin == TSeekOrigin::End) base = fSize;
    // Saturate instead of overflowing on absurd offsets from a file.
    int64_t target;
    if (__builtin_add_overflow(base, offset, &target)) target = offset < 0 ? 0 : INT64_MAX;
    fPos = target < 0 ? 0 : target;
    return fPos;
}

void TCLStream::ReadBuffer(void* buffer, int64_t count) {
    if (count < 0 || count > Remaining()) throw EReadError();
    if (count == 0) return;
    std::memcpy(buffer, fData + fPos, size_t(count));
    fPos += count;
}

void TCLStream::Skip(int64_t count) {
    if (count < 0 || count > Remaining()) throw EReadError();
    fPos += count;
}

void TCLStream::ThrowReadError() { throw EReadError(); }

int64_t TCLStream::ReadInt64() {
    const uint64_t lo = ReadCardinal();
    const uint64_t hi = ReadCardinal();
    return int64_t(lo | (hi << 32));
}

float TCLStream::ReadSingle() {
    const uint32_t bits = ReadCardinal();
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

double TCLStream::ReadDouble() {
    const uint64_t bits = uint64_t(ReadInt64());
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

double TCLStream::ReadFiniteExtended() {
    const double v = ReadExtended();
    if (!std::isfinite(v)) throw EReadError();
    return v;
}

void TCLStream::CheckCount(int64_t count, int64_t minItemSize) const {
    if (count < 0) throw EReadError();
    // Multiplied rather than divided (every list of a file is checked): with
    // count within the remaining bytes and item sizes small constants, the
    // product cannot overflow.
    if (minItemSize > 0 && (count > Remaining() || count * minItemSize > Remaining())) throw EReadError();
}

int32_t TCLStream::ReadCount(int64_t minItemSize) {
    const int32_t n = ReadInteger();
    CheckCount(n, minItemSize);
    return n;
}

std::string TCLStream::ReadAnsiChars(int64_t count) {
    if (count < 0 || count > Remaining()) throw EReadError();
    const char* p = reinterpret_cast<const char*>(fData + fPos);
    fPos += count;
    size_t len = 0;
    while (len < size_t(count) && p[len] != 0) ++len;
    return AnsiToUtf8(std::string_view(p, len));
}

std::string TCLStream::ReadWideChars(int64_t count) {
    if (count < 0 || count > Remaining() / 2) throw EReadError();
    const uint8_t* p = fData + fPos;
    fPos += 2 * count;
    int64_t len = 0;
    while (len < count && (p[2 * len] | p[2 * len + 1]) != 0) ++len;
    return Utf16LEBytesToUtf8(p, size_t(len));
}

std::string TCLStream::StrRead() {
    const int32_t len = Is32BitFile ? ReadInteger() : ReadSmallInt();
    if (len < 0) return {};
    if (len > Remaining()) throw EReadError();
    const char* p = reinterpret_cast<const char*>(fData + fPos);
    fPos += len;
    return AnsiToUtf8(std::string_view(p, size_t(len)));
}

std::string TCLStream::ReadString() {
    const int32_t len = ReadInteger();
    if (len < 1) return {};
    if (IsANSIFile) {
        if (len > Remaining()) throw EReadError();
        const char* p = reinterpret_cast<const char*>(fData + fPos);
        fPos += len;
        return AnsiToUtf8(std::string_view(p, size_t(len)));
    }
    if (len > Remaining() / 2) throw EReadError();
    const uint8_t* p = fData + fPos;
    fPos += 2 * int64_t(len);
    return Utf16LEBytesToUtf8(p, size_t(len));
}

void TCLStream::CheckEnd(int64_t end) const {
    if (end < fPos || end > fLimit) throw EReadError();
}

void TCLStream::PushEnd(int64_t end) {
    CheckEnd(end);
    fEnds.push_back(end);
    fLimit = end;
}

void TCLStream::PopEnd() {
    fEnds.pop_back();
    fLimit = fEnds.empty() ? fSize : fEnds.back();
}

TCLStream::TSectionGuard::TSectionGuard(TCLStream& stream, int64_t end) : fStream(stream), fEnd(end) {
    stream.PushEnd(end);
}

TCLStream::TSectionGuard::~TSectionGuard() { fStream.PopEnd(); }

void TCLStream::TSectionGuard::Finish() {
    // Reads stop at the end; only a seek can have passed it.
    if (fStream.fPos > fEnd) throw EReadError();
    fStream.fPos = fEnd;
}

const TStreamClassEntry& TCLStream::EntryOf(int16_t id) const {
    const TStreamClassEntry* entry = StreamClassByID(id);
    if (!entry) {
        if (id == 10016)
            throw TStreamEx(
                "Kann Dateien der Vorversion, die eingebettete oder verknüpfte Objekte enthalten, "
                "nicht lesen!");
        throw TStreamEx("Unbekannter Objekttyp! [" + std::to_string(id) + "]");
    }
    return *entry;
}

void TCLStream::LoadFrame(TStreamable& object) {
    // Hostile files can nest frames without end; real layouts stay shallow.
    if (fDepth >= kMaxNesting) throw EReadError();
    if (Progress) Progress->CheckCancelled();
    // The items of the document cover nearly all of the file: their bytes
    // tell how far the reading has come, also when several threads read.
    const bool counted = Progress && fDepth == 1;
    const int64_t start = fPos;
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
    } depthGuard(fDepth);

    if (Is32BitFile) {
        const int64_t end = ReadInteger();
        TSectionGuard section(*this, end);
        object.Load(*this);
        section.Finish();
    } else {
        object.Load(*this);
    }
    if (counted) Progress->Advance(fPos - start);
}

namespace {

// A frame site accepts a class or refuses it the same way every time, so
// the answer is kept: the check walks the class hierarchy, once per object
// of a large layout otherwise. Kept per thread, keyed by the class's own
// type information (which lives as long as the program).
bool Accepted(TCLStream::TClassCheck accepts, const TStreamable& prototype) {
    struct TSlot {
        const std::type_info* Type = nullptr;
        TCLStream::TClassCheck Check = nullptr;
        bool Accepted = false;
    };
    thread_local std::array<TSlot, 64> cache{};
    const std::type_info* type = &typeid(prototype);
    TSlot& slot = cache[((reinterpret_cast<uintptr_t>(type) ^ reinterpret_cast<uintptr_t>(accepts)) >> 4) % cache.size()];
    if (slot.Type != type || slot.Check != accepts) slot = {type, accepts, accepts(prototype)};
    return slot.Accepted;
}

}  // namespace

std::unique_ptr<TStreamable> TCLStream::Get(TClassCheck accepts) {
    const int16_t id = ReadSmallInt();
    if (id == -1) return nullptr;
    const TStreamClassEntry& entry = EntryOf(id);
    if (accepts && !Accepted(accepts, *entry.prototype)) throw EInvalidCast();
    std::unique_ptr<TStreamable> obj = entry.create();
    LoadFrame(*obj);
    return obj;
}

bool TCLStream::GetInto(TStreamable& target, const std::type_info& type) {
    const int16_t id = ReadSmallInt();
    if (id == -1) return false;
    if (EntryOf(id).type != std::type_index(type)) throw EInvalidCast();
    LoadFrame(target);
    return true;
}

std::vector<int64_t> TCLStream::FrameStarts(int32_t count) const {
    if (!Is32BitFile || count < 0) return {};
    const int64_t limit = fLimit;
    std::vector<int64_t> starts;
    starts.reserve(size_t(count) + 1);
    int64_t pos = fPos, fetched = fPos;
    for (int32_t i = 0; i < count; ++i) {
        starts.push_back(pos);
        // A chain of reads through the whole list: the bytes ahead are
        // asked for early, or every step would wait for memory.
        fetched = std::max(fetched, pos);
        for (const int64_t ahead = std::min(pos + 4096, limit); fetched < ahead; fetched += 64)
            __builtin_prefetch(fData + fetched);
        if (pos > limit - 2) return {};
        const int16_t id = int16_t(fData[pos] | (fData[pos + 1] << 8));
        if (id == -1) {
            pos += 2;
            continue;
        }
        if (pos > limit - 6) return {};
        const uint8_t* e = fData + pos + 2;
        const int64_t end =
            int32_t(uint32_t(e[0]) | (uint32_t(e[1]) << 8) | (uint32_t(e[2]) << 16) | (uint32_t(e[3]) << 24));
        if (end < pos + 6 || end > limit) return {};
        pos = end;
    }
    starts.push_back(pos);
    return starts;
}

std::unique_ptr<TCLStream> TCLStream::ForkAt(int64_t pos) const {
    auto fork = std::make_unique<TCLStream>(fData, fSize);
    fork->Is32BitFile = Is32BitFile;
    fork->IsANSIFile = IsANSIFile;
    fork->Progress = Progress;
    fork->fEnds = fEnds;
    fork->fLimit = fLimit;
    fork->fDepth = fDepth;
    fork->SetPosition(pos);
    return fork;
}

TBufStream::TBufStream(const std::string& fileName, const TWorkProgress* progress) : TCLStream(nullptr, 0) {
    struct TFile {
        const int fd;
        ~TFile() {
            if (fd >= 0) ::close(fd);
        }
    } file{::open(fileName.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) throw EFileOpenError(fileName);
    struct stat st {};
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) throw EFileOpenError(fileName);
    // Read, not mapped: a mapped file that another process shortens kills
    // the reader with SIGBUS, while a short read only makes the stream end
    // early, which every reader handles as "Stream-Lesefehler".
    const int64_t size = st.st_size;
    if (size <= 0) return;
    fBuffer.reset(new (std::nothrow) uint8_t[size_t(size)]);  // left uninitialised: it is read over
    if (!fBuffer) throw std::bad_alloc();
    Reset(fBuffer.get(), ReadWholeFile(file.fd, fBuffer.get(), size, progress));
}

int32_t ReadInt16(TCLStream& s) { return s.ReadSmallInt(); }
int32_t ReadInt32(TCLStream& s) { return s.ReadInteger(); }

}  // namespace tk3d
