// The browser's side of engine/storage/SavePlatform.h.

#include "engine/storage/SavePlatform.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"

// clang-format off
EM_JS(void, spotdiff_data_folder_committed, (double commitMilliseconds), {
    const folder = Module["spotdiffDataFolder"];
    if (folder) folder.committed(commitMilliseconds);
});
// Gives 0 both when the page has no data folder object and when that object says it keeps nothing,
// so DataFolderKept reads the two cases alike.
EM_JS(int, spotdiff_data_folder_kept, (), {
    const folder = Module["spotdiffDataFolder"];
    return folder && folder.kept() ? 1 : 0;
});
EM_JS(int, spotdiff_data_folder_lists_steps, (), {
    const folder = Module["spotdiffDataFolder"];
    return folder && folder.listingSteps ? 1 : 0;
});
// Unlike the calls above, this one does not test for the folder object: StepHanded calls it only
// after the page said that it lists steps. UTF8ToString copies the text, so the caller's buffer
// need only outlive the call.
EM_JS(void, spotdiff_data_folder_step, (const char* json), {
    Module["spotdiffDataFolder"].stepHanded(UTF8ToString(json));
});
// clang-format on

namespace Engine::SavePlatform {

// Only Worker is replaced: the page's file system lives on the main thread, so commits stay there.
// Any other drive is returned as asked.
SaveWriter::Drive Drive(SaveWriter::Drive asked) {
    return asked == SaveWriter::Drive::Worker ? SaveWriter::Drive::AtOnce : asked;
}

std::string_view JournalMode() {
    return "DELETE";
}

void Committed(double commitMilliseconds) {
    spotdiff_data_folder_committed(commitMilliseconds);
}

bool DataFolderKept() {
    return spotdiff_data_folder_kept() != 0;
}

void StepHanded(std::span<const SaveChange> step) {
    // Leaves before any JSON is built when the page has no folder or lists no steps, which is also
    // what makes the unguarded call at the end valid.
    if (!spotdiff_data_folder_lists_steps()) return;
    nlohmann::json list = nlohmann::json::array();
    for (const SaveChange& change : step) {
        nlohmann::json value;
        // The value takes the JSON type of whichever alternative the variant holds, so a number
        // stays a number and a string stays a string.
        std::visit([&value](const auto& v) { value = v; }, change.value);
        switch (change.kind) {
            case SaveChange::Kind::Set:
                // Each change becomes an array that starts with its kind: setting "coins" to 5
                // gives ["set","coins",5], while a delete carries no value and a delete-all no
                // key.
                list.push_back({"set", change.key, value});
                break;
            case SaveChange::Kind::Raise:
                list.push_back({"raise", change.key, value});
                break;
            case SaveChange::Kind::Delete:
                list.push_back({"delete", change.key});
                break;
            case SaveChange::Kind::DeleteAll:
                list.push_back({"delete-all"});
                break;
        }
    }
    const std::string text = list.dump();
    spotdiff_data_folder_step(text.c_str());
}

}  // namespace Engine::SavePlatform

// The page's data folder says through this what the browser answered when asked to keep its
// storage, once the game's log is up.
extern "C" EMSCRIPTEN_KEEPALIVE void spotdiff_data_folder_note(int level, const char* text) {
    // The text is passed as an argument, not as the format string, so braces in it are printed as
    // they are. A null text is logged as an empty message.
    if (level > 0) {
        Engine::Log::Warning("{}", text ? text : "");
    } else {
        Engine::Log::Info("{}", text ? text : "");
    }
}
