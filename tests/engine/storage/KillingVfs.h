#pragma once

#include <signal.h>
#include <sqlite3.h>

#include <cstdint>

#include "tests/engine/storage/ForwardingVfsFile.h"

namespace Engine::Testing {

// An SQLite file system that passes everything to the real one but kills the process with
// SIGKILL at its Nth write, sync or truncate, so a test can stop a writer at an exact point
// inside a transaction instead of hoping a timer lands there. Install it in a child process
// only: it becomes the default file system of the process.
class KillingVfs {
public:
    // The process dies during the `countdown`th file operation that changes data on disk.
    static void Install(std::uint64_t countdown) {
        Remaining() = countdown;
        Real() = sqlite3_vfs_find(nullptr);
        static sqlite3_vfs vfs = *Real();
        vfs.zName = "killing";
        vfs.szOsFile = static_cast<int>(sizeof(File)) + Real()->szOsFile;
        vfs.xOpen = &Open;
        sqlite3_vfs_register(&vfs, 1);
    }

private:
    using File = ForwardingVfsFile;

    static std::uint64_t& Remaining() {
        static std::uint64_t remaining = 0;
        return remaining;
    }
    static sqlite3_vfs*& Real() {
        static sqlite3_vfs* real = nullptr;
        return real;
    }
    static void Tick() {
        if (--Remaining() == 0) ::raise(SIGKILL);
    }
    static sqlite3_file* RealOf(sqlite3_file* file) { return File::RealOf(file); }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        return OpenForwarding(Real(), name, file, flags, outFlags, &Methods());
    }

    static const sqlite3_io_methods& Methods() {
        static const sqlite3_io_methods methods = [] {
            sqlite3_io_methods m = ForwardingMethods();
            m.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
                Tick();
                return RealOf(f)->pMethods->xWrite(RealOf(f), b, n, o);
            };
            m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
                Tick();
                return RealOf(f)->pMethods->xTruncate(RealOf(f), size);
            };
            m.xSync = [](sqlite3_file* f, int flags) {
                Tick();
                return RealOf(f)->pMethods->xSync(RealOf(f), flags);
            };
            return m;
        }();
        return methods;
    }
};

}  // namespace Engine::Testing
