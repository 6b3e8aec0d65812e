// The desktop's side of engine/storage/SavePlatform.h: the data folder is on a disk, the
// writer commits on its own thread, and the save keeps a write-ahead log.

#include "engine/storage/SavePlatform.h"

namespace Engine::SavePlatform {

SaveWriter::Drive Drive(SaveWriter::Drive asked) {
    return asked;
}

std::string_view JournalMode() {
    return "WAL";
}

void Committed(double) {}

bool DataFolderKept() {
    return true;
}

void StepHanded(std::span<const SaveChange>) {}

}  // namespace Engine::SavePlatform
