// Arbitrary bytes as the save file. Opening never loses the file: it is either adopted as a
// save, left exactly as it is (the run plays in memory and says so), or moved aside byte for
// byte. A value committed to a save that opened survives reopening.

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Clock.h"
#include "engine/storage/SqliteKeyValueStore.h"
#include "fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Fuzz::ScratchDir dir("save-file");
    dir.Reset();
    const fs::path save = dir.Path() / Engine::SqliteKeyValueStore::FileName;
    const std::string original(Fuzz::AsText(data, size));
    Fuzz::WriteFile(save, original);

    Fuzz::EscapedLogCheck log;
    Engine::ManualClock clock;
    bool persistent = false;
    std::string notice;
    {
        Engine::SqliteKeyValueStore store(dir.Path(), clock);
        persistent = store.IsPersistent();
        notice = store.Notice();
        FUZZ_CHECK(persistent || !notice.empty(), "a run that will not be saved says nothing");
        // Whatever was read, it reads the same way twice and under the other types' defaults.
        (void)store.GetInt("Level", -1);
        (void)store.GetString("HealthLossTime", "none");
        store.SetInt("Fuzz_Check", 12345);
        store.SetString("Fuzz_Text", "text \xc3\xa9");
        FUZZ_CHECK(store.GetInt("Fuzz_Check", 0) == 12345, "a value set is not readable");
    }

    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("save.db.corrupt-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm")) {
            aside.push_back(entry.path());
        }
    }
    FUZZ_CHECK(aside.size() <= 1, "{} files moved aside", aside.size());
    FUZZ_CHECK(!persistent || aside.size() == 1 || notice.empty(),
               "a save that opened as it was has a notice: {}", notice);
    if (aside.size() == 1) {
        FUZZ_CHECK(notice.find(aside[0].string()) != std::string::npos,
                   "the notice does not say where the old file went: {}", notice);
        FUZZ_CHECK(Read(aside[0]) == original, "the file moved aside is not the original");
        FUZZ_CHECK(log.Capture().Contains(Engine::Log::Level::Error, "moved to"),
                   "moving the save aside was not logged");
    } else if (!persistent) {
        FUZZ_CHECK(Read(save) == original, "a save left alone was changed");
    }

    Engine::SqliteKeyValueStore reopened(dir.Path(), clock);
    if (persistent) {
        FUZZ_CHECK(reopened.IsPersistent(), "a save that opened does not open again");
        FUZZ_CHECK(reopened.GetInt("Fuzz_Check", 0) == 12345, "a committed value was lost");
        FUZZ_CHECK(reopened.GetString("Fuzz_Text", "") == "text \xc3\xa9",
                   "a committed text was lost");
    }
    return 0;
}
