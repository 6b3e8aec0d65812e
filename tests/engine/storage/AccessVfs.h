#pragma once

#include <sqlite3.h>

namespace Engine::Testing {

// An SQLite file system that opens save databases as if the game lacked a permission, for
// tests that run as root (which no file mode stops). Everything else goes to the real one.
// While an AccessVfs lives it is the default file system of the process.
class AccessVfs {
public:
    enum class Mode {
        Unreadable,      // opening the file fails as with EACCES
        ReadOnly,        // the file opens read-only, as the real one does for a file mode of 0444
        ReadOnlyFolder,  // as ReadOnly, and no new file (a journal) can be made next to it
    };

    explicit AccessVfs(Mode mode) {
        State().mode = mode;
        State().real = sqlite3_vfs_find(nullptr);
        _vfs = *State().real;
        _vfs.zName = "access-test";
        _vfs.xOpen = &Open;
        sqlite3_vfs_register(&_vfs, 1);
    }
    ~AccessVfs() {
        sqlite3_vfs_unregister(&_vfs);
        sqlite3_vfs_register(State().real, 1);
    }
    AccessVfs(const AccessVfs&) = delete;
    AccessVfs& operator=(const AccessVfs&) = delete;

private:
    struct Shared {
        Mode mode = Mode::Unreadable;
        sqlite3_vfs* real = nullptr;
    };
    static Shared& State() {
        static Shared shared;
        return shared;
    }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        sqlite3_vfs* real = State().real;
        int exists = 0;
        if (State().mode == Mode::ReadOnlyFolder && name && (flags & SQLITE_OPEN_CREATE) != 0 &&
            real->xAccess(real, name, SQLITE_ACCESS_EXISTS, &exists) == SQLITE_OK && !exists) {
            file->pMethods = nullptr;
            return SQLITE_CANTOPEN;
        }
        if ((flags & SQLITE_OPEN_MAIN_DB) != 0) {
            if (State().mode == Mode::Unreadable) {
                file->pMethods = nullptr;
                return SQLITE_CANTOPEN;
            }
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        return real->xOpen(real, name, file, flags, outFlags);
    }

    sqlite3_vfs _vfs{};
};

}  // namespace Engine::Testing
