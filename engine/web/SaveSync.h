#pragma once

// What the save tells the page it runs in. In a browser the data folder is memory that the page
// (app/web/data-folder.js) copies into IndexedDB: after every commit of the save, when the page
// is hidden, and every few seconds while other files in it change. These calls run on the main
// thread, where the file system lives, and do nothing when the page has no such copy.

#include <span>

#include "engine/storage/SaveWriter.h"

namespace Engine::Web {

// A commit of the save is in the file system: the page copies the folder now, between two
// commits, so what it stores is always a whole save. `commitMilliseconds` is what the commit
// took, for the page's figures.
void SaveCommitted(double commitMilliseconds);

// Whether the page keeps the data folder: false where the browser refuses it its storage (some
// private windows), and the save then lasts only as long as the page.
bool DataFolderKept();

// A step of changes has been handed to the writer: the page lists it when a test asked for
// that (so a test can tell which values it may expect back after killing the page).
void SaveStepHanded(std::span<const SaveChange> step);

}  // namespace Engine::Web
