/*
 * Gives a test its own folder on disk and cleans up after it. The name joins the process id and a
 * counter, so folders made by one process, or by several running at once, don't collide. Write and
 * Read move raw bytes in and out, and the destructor deletes the tree.
 */
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace Engine::Testing {

// A fresh, empty folder for one test, removed with everything in it afterwards.
class TempDirectory {
public:
    TempDirectory() {
        static std::atomic<int> counter{0};
        _path = std::filesystem::temp_directory_path() /
                ("spotdiff-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids come round again, so files left by an earlier run that never reached its
        // destructor are cleared first.
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempDirectory() {
        // The error_code overload keeps a failed removal from throwing out of a destructor, which
        // would end the process.
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return _path; }

    // Writes `bytes` to `relative` (its folders are created).
    std::filesystem::path Write(const std::filesystem::path& relative,
                                std::string_view bytes) const {
        const std::filesystem::path file = _path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path _path;
};

}  // namespace Engine::Testing
