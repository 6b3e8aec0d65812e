#pragma once

#include <sqlite3.h>

#include "tests/engine/storage/ForwardingVfsFile.h"

namespace Engine::Testing {

// An SQLite file system on a disk that is full while Full() is set: every write, truncate and
// sync of a file fails as with ENOSPC, and no new file can be made. Everything else goes to
// the real file system. While a FullDiskVfs lives it is the default file system of the process.
class FullDiskVfs {
public:
    explicit FullDiskVfs(bool full = true) {
        Full() = full;
        Real() = sqlite3_vfs_find(nullptr);
        _vfs = *Real();
        _vfs.zName = "full-disk";
        _vfs.szOsFile = static_cast<int>(sizeof(ForwardingVfsFile)) + Real()->szOsFile;
        _vfs.xOpen = &Open;
        sqlite3_vfs_register(&_vfs, 1);
    }
    ~FullDiskVfs() {
        sqlite3_vfs_unregister(&_vfs);
        sqlite3_vfs_register(Real(), 1);
    }
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    // Whether the disk is full now; tests free space by setting it to false.
    static bool& Full() {
        static bool full = true;
        return full;
    }

private:
    static sqlite3_vfs*& Real() {
        static sqlite3_vfs* real = nullptr;
        return real;
    }
    static sqlite3_file* RealOf(sqlite3_file* file) { return ForwardingVfsFile::RealOf(file); }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        int exists = 0;
        if (Full() && name && (flags & SQLITE_OPEN_CREATE) != 0 &&
            Real()->xAccess(Real(), name, SQLITE_ACCESS_EXISTS, &exists) == SQLITE_OK && !exists) {
            file->pMethods = nullptr;
            return SQLITE_FULL;
        }
        return OpenForwarding(Real(), name, file, flags, outFlags, &Methods());
    }

    static const sqlite3_io_methods& Methods() {
        static const sqlite3_io_methods methods = [] {
            sqlite3_io_methods m = ForwardingMethods();
            m.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
                if (Full()) return SQLITE_FULL;
                return RealOf(f)->pMethods->xWrite(RealOf(f), b, n, o);
            };
            m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
                if (Full()) return SQLITE_FULL;
                return RealOf(f)->pMethods->xTruncate(RealOf(f), size);
            };
            m.xSync = [](sqlite3_file* f, int flags) {
                if (Full()) return SQLITE_IOERR_FSYNC;
                return RealOf(f)->pMethods->xSync(RealOf(f), flags);
            };
            return m;
        }();
        return methods;
    }

    sqlite3_vfs _vfs{};
};

}  // namespace Engine::Testing
