#pragma once

#include <signal.h>
#include <sqlite3.h>

#include <cstdint>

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
    struct File {
        sqlite3_file base;
        sqlite3_file* real;  // lives right behind this struct
    };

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
    static sqlite3_file* RealOf(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        auto* wrapper = reinterpret_cast<File*>(file);
        wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
        const int rc = Real()->xOpen(Real(), name, wrapper->real, flags, outFlags);
        wrapper->base.pMethods = wrapper->real->pMethods ? &Methods() : nullptr;
        return rc;
    }

    static const sqlite3_io_methods& Methods() {
        static const sqlite3_io_methods methods = [] {
            sqlite3_io_methods m{};
            m.iVersion = 3;
            m.xClose = [](sqlite3_file* f) { return RealOf(f)->pMethods->xClose(RealOf(f)); };
            m.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
                return RealOf(f)->pMethods->xRead(RealOf(f), b, n, o);
            };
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
            m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
                return RealOf(f)->pMethods->xFileSize(RealOf(f), size);
            };
            m.xLock = [](sqlite3_file* f, int l) {
                return RealOf(f)->pMethods->xLock(RealOf(f), l);
            };
            m.xUnlock = [](sqlite3_file* f, int l) {
                return RealOf(f)->pMethods->xUnlock(RealOf(f), l);
            };
            m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
                return RealOf(f)->pMethods->xCheckReservedLock(RealOf(f), out);
            };
            m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
                return RealOf(f)->pMethods->xFileControl(RealOf(f), op, arg);
            };
            m.xSectorSize = [](sqlite3_file* f) {
                return RealOf(f)->pMethods->xSectorSize(RealOf(f));
            };
            m.xDeviceCharacteristics = [](sqlite3_file* f) {
                return RealOf(f)->pMethods->xDeviceCharacteristics(RealOf(f));
            };
            m.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
                return RealOf(f)->pMethods->xShmMap(RealOf(f), page, size, extend, out);
            };
            m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
                return RealOf(f)->pMethods->xShmLock(RealOf(f), offset, n, flags);
            };
            m.xShmBarrier = [](sqlite3_file* f) { RealOf(f)->pMethods->xShmBarrier(RealOf(f)); };
            m.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
                return RealOf(f)->pMethods->xShmUnmap(RealOf(f), deleteFlag);
            };
            m.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** out) {
                return RealOf(f)->pMethods->xFetch(RealOf(f), o, n, out);
            };
            m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
                return RealOf(f)->pMethods->xUnfetch(RealOf(f), o, p);
            };
            return m;
        }();
        return methods;
    }
};

}  // namespace Engine::Testing
