/*
 * Opens a layout from a file or from memory. Both entry points start the progress with the
 * stream's size and pass the stream to ReadLayout. ReadLayout checks the header and reads the
 * settings block for 32-bit files, or loads the planner's fonts and pens for 16-bit ones. It then
 * reports the format, reads the root TRailList and sets Marked and Visible on every object.
 */
#include "layoutfile/LoadLayout.h"

#include "layoutfile/FileHeader.h"
#include "layoutfile/RailList.h"
#include "layoutfile/SettingsBlock.h"
#include "layoutfile/Stream.h"
#include "objects/BasicRailObject.h"
#include "objects/WorkProgress.h"
#include "platform/MyRegistry.h"

namespace tk3d {
namespace {

std::unique_ptr<TRailList> ReadLayout(TCLStream& stream, const std::string& fileName, TLayoutFormat* format) {
    std::optional<int32_t> fileVersion;
    // A header of no known form raises EInvalidFile with the given name.
    if (!ReadFileHeader(stream, fileVersion)) throw EInvalidFile(fileName);
    std::optional<int32_t> settingsVersion;
    if (stream.Is32BitFile)
        settingsVersion = ReadSettingsBlock(stream);
    else
        LoadPlannerFontsAndPens();
    // The format is filled only after the settings block, so it carries that block's version.
    if (format) *format = {stream.Is32BitFile, stream.IsANSIFile, fileVersion, settingsVersion};

    std::unique_ptr<TRailList> doc = stream.GetAs<TRailList>(false);
    doc->FileBytes = stream.Size();
    // The catenary list too: its wires draw only while their Visible bit is set.
    doc->ForEachObjectInParallel([](TBasicRailObject& obj) {
        obj.SetFlag(sfMarked, true);
        obj.SetFlag(sfVisible, true);
    });
    return doc;
}

}  // namespace

std::unique_ptr<TRailList> LoadLayout(const std::string& fileName, TLayoutFormat* format,
                                      TWorkProgress* progress) {
    TBufStream stream(fileName, progress);
    // The progress starts with the stream's byte count before it is attached, so the reads advance
    // against that total.
    if (progress) progress->Begin(TWorkPhase::Reading, stream.Size());
    stream.Progress = progress;
    return ReadLayout(stream, fileName, format);
}

std::unique_ptr<TRailList> LoadLayoutFromMemory(std::vector<uint8_t> bytes, const std::string& displayName,
                                                TLayoutFormat* format, TWorkProgress* progress) {
    TMemoryStream stream(std::move(bytes));
    if (progress) progress->Begin(TWorkPhase::Reading, stream.Size());
    stream.Progress = progress;
    return ReadLayout(stream, displayName, format);
}

}  // namespace tk3d
