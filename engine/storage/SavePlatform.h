#pragma once

// What differs for the save between a desktop process and a page in a browser, behind one set
// of calls: the desktop's in engine/storage/SavePlatform.cpp, the browser's in engine/web. In a
// browser the data folder is memory on the main thread that the page (app/web/data-folder.js)
// copies into IndexedDB: after every commit of the save, when the page is hidden, and every few
// seconds while other files in it change.

#include <span>
#include <string_view>

#include "engine/storage/SaveWriter.h"

namespace Engine::SavePlatform {

// How the save's writer runs when `asked` is wanted. In a browser a worker's every file call
// waits for the main thread's frame in progress, so a commit would take frames; on the main
// thread it takes a fraction of a millisecond and never waits for a disk: there a worker drive
// becomes an at-once one.
SaveWriter::Drive Drive(SaveWriter::Drive asked);

// SQLite's journal mode for the save (as PRAGMA journal_mode takes it; it answers in lower
// case). A browser's copy wants the save to be one file between commits: a rollback journal.
std::string_view JournalMode();

// A commit of the save is in the file system: the page copies the folder now, between two
// commits, so what it stores is always a whole save. `commitMilliseconds` is what the commit
// took, for the page's figures.
void Committed(double commitMilliseconds);

// Whether the data folder outlives the process: false where a browser refuses the page its
// storage (some private windows), and the save then lasts only as long as the page.
bool DataFolderKept();

// A step of changes has been handed to the writer: the page lists it when a test asked for
// that (so a test can tell which values it may expect back after killing the page).
void StepHanded(std::span<const SaveChange> step);

}  // namespace Engine::SavePlatform
