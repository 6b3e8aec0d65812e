#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "tests/engine/storage/ForwardingVfsFile.h"

namespace Engine::Testing {

// An SQLite file system that models what a power cut does to files: everything written since
// a file's last sync is gone. It passes every operation to the real file system and keeps, for
// each file, its bytes as of the last sync. At the cut (the `countdown`th write, truncate or
// sync, which then fails) every file goes back to those bytes, a file never synced disappears,
// the shared-memory index (never durable) is deleted, and every later change by the
// connections that were open is dropped, as if the machine were off. Reopening after Restart()
// is the next boot.
//
// While a PowerCutVfs lives it is the default file system of the process.
class PowerCutVfs {
public:
    explicit PowerCutVfs(std::uint64_t countdown) {
        State() = Shared{};
        State().remaining = countdown;
        State().real = sqlite3_vfs_find(nullptr);
        _vfs = *State().real;
        _vfs.zName = "power-cut";
        _vfs.szOsFile = static_cast<int>(sizeof(File)) + State().real->szOsFile;
        _vfs.xOpen = &Open;
        _vfs.xDelete = &Delete;
        sqlite3_vfs_register(&_vfs, 1);
    }
    ~PowerCutVfs() {
        sqlite3_vfs_unregister(&_vfs);
        sqlite3_vfs_register(State().real, 1);
    }
    PowerCutVfs(const PowerCutVfs&) = delete;
    PowerCutVfs& operator=(const PowerCutVfs&) = delete;

    // Whether the power has been cut.
    static bool IsOff() { return State().off; }
    // Power comes back: files are as the cut left them, and the next cut is `countdown`
    // changes away. Every connection of before the cut must be closed by now.
    static void Restart(std::uint64_t countdown) {
        State().off = false;
        State().remaining = countdown;
    }

private:
    struct File {
        ForwardingVfsFile forwarding;  // the real file lives right behind this struct
        const std::string* path;
    };

    struct Shared {
        sqlite3_vfs* real = nullptr;
        std::uint64_t remaining = 0;
        bool off = false;
        // Each file's bytes as of its last sync; nothing for a file never synced.
        std::map<std::string, std::optional<std::string>> durable;
        std::map<std::string, bool> mainDbs;
    };
    static Shared& State() {
        static Shared shared;
        return shared;
    }

    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static void Cut() {
        Shared& s = State();
        s.off = true;
        for (const auto& [path, bytes] : s.durable) {
            std::error_code ec;
            if (bytes) {
                std::ofstream(path, std::ios::binary | std::ios::trunc)
                    .write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
            } else {
                std::filesystem::remove(path, ec);
            }
        }
        for (const auto& [path, isMain] : s.mainDbs) {
            std::error_code ec;
            if (isMain) std::filesystem::remove(path + "-shm", ec);
        }
    }

    // Counts one change on its way to the disk; false when the power is (or just went) off.
    static bool Change() {
        Shared& s = State();
        if (s.off) return false;
        if (s.remaining > 0 && --s.remaining == 0) {
            Cut();
            return false;
        }
        return true;
    }

    static sqlite3_file* RealOf(sqlite3_file* file) { return ForwardingVfsFile::RealOf(file); }
    static const std::string& PathOf(sqlite3_file* file) {
        return *reinterpret_cast<File*>(file)->path;
    }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        auto* wrapper = reinterpret_cast<File*>(file);
        wrapper->forwarding.real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
        Shared& s = State();
        const std::string path = name ? name : "";
        std::error_code ec;
        const bool existed = !path.empty() && std::filesystem::exists(path, ec);
        sqlite3_file* real = wrapper->forwarding.real;
        const int rc = s.real->xOpen(s.real, name, real, flags, outFlags);
        wrapper->forwarding.base.pMethods = real->pMethods ? &Methods() : nullptr;
        // A file that was already there when first seen counts as synced as it was.
        auto [entry, added] = s.durable.try_emplace(path);
        if (added && existed) entry->second = ReadAll(path);
        wrapper->path = &entry->first;
        s.mainDbs[path] = (flags & SQLITE_OPEN_MAIN_DB) != 0;
        return rc;
    }

    static int Delete(sqlite3_vfs*, const char* name, int syncDir) {
        Shared& s = State();
        if (s.off) return SQLITE_IOERR_DELETE;
        const int rc = s.real->xDelete(s.real, name, syncDir);
        if (rc == SQLITE_OK) s.durable[name] = std::nullopt;
        return rc;
    }

    static const sqlite3_io_methods& Methods() {
        static const sqlite3_io_methods methods = [] {
            sqlite3_io_methods m = ForwardingMethods();
            m.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
                if (!Change()) return SQLITE_IOERR_WRITE;
                return RealOf(f)->pMethods->xWrite(RealOf(f), b, n, o);
            };
            m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
                if (!Change()) return SQLITE_IOERR_TRUNCATE;
                return RealOf(f)->pMethods->xTruncate(RealOf(f), size);
            };
            m.xSync = [](sqlite3_file* f, int flags) {
                if (!Change()) return SQLITE_IOERR_FSYNC;
                const int rc = RealOf(f)->pMethods->xSync(RealOf(f), flags);
                if (rc == SQLITE_OK) State().durable[PathOf(f)] = ReadAll(PathOf(f));
                return rc;
            };
            m.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
                // The index is rebuilt after a cut; a dying connection must not delete the new one.
                return RealOf(f)->pMethods->xShmUnmap(RealOf(f), State().off ? 0 : deleteFlag);
            };
            // No memory-mapped reads: every read goes through xRead, so nothing outlives a cut.
            m.xFetch = [](sqlite3_file*, sqlite3_int64, int, void** out) {
                *out = nullptr;
                return SQLITE_OK;
            };
            m.xUnfetch = [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; };
            return m;
        }();
        return methods;
    }

    sqlite3_vfs _vfs{};
};

}  // namespace Engine::Testing
