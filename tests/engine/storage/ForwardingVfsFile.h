#pragma once

#include <sqlite3.h>

namespace Engine::Testing {

// The start of a file of a test file system that wraps the real one: SQLite's file record,
// then the real file's record, which lives right behind the wrapper's whole struct.
struct ForwardingVfsFile {
    // Must stay first: SQLite reads pMethods through this address, and RealOf casts the same
    // pointer back. A wrapper with more fields has to begin with this struct for the same reason.
    sqlite3_file base;
    sqlite3_file* real;

    static sqlite3_file* RealOf(sqlite3_file* file) {
        return reinterpret_cast<ForwardingVfsFile*>(file)->real;
    }
};

// Opens `name` with the `real` file system into the real file's record behind `file`, and
// gives the wrapper `methods` when the real open made a file.
inline int OpenForwarding(sqlite3_vfs* real, sqlite3_filename name, sqlite3_file* file, int flags,
                          int* outFlags, const sqlite3_io_methods* methods) {
    auto* wrapper = reinterpret_cast<ForwardingVfsFile*>(file);
    wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
    const int rc = real->xOpen(real, name, wrapper->real, flags, outFlags);
    wrapper->base.pMethods = wrapper->real->pMethods ? methods : nullptr;
    return rc;
}

// Methods that pass every call to the real file; a test file system copies them and replaces
// the ones it watches.
inline sqlite3_io_methods ForwardingMethods() {
    using F = ForwardingVfsFile;
    sqlite3_io_methods m{};
    // Version 3 tells SQLite that the shared-memory methods and xFetch/xUnfetch are present, so
    // they must all be set below, and the real file's table must have them too.
    m.iVersion = 3;
    m.xClose = [](sqlite3_file* f) { return F::RealOf(f)->pMethods->xClose(F::RealOf(f)); };
    m.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
        return F::RealOf(f)->pMethods->xRead(F::RealOf(f), b, n, o);
    };
    m.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        return F::RealOf(f)->pMethods->xWrite(F::RealOf(f), b, n, o);
    };
    m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
        return F::RealOf(f)->pMethods->xTruncate(F::RealOf(f), size);
    };
    m.xSync = [](sqlite3_file* f, int flags) {
        return F::RealOf(f)->pMethods->xSync(F::RealOf(f), flags);
    };
    m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
        return F::RealOf(f)->pMethods->xFileSize(F::RealOf(f), size);
    };
    m.xLock = [](sqlite3_file* f, int l) { return F::RealOf(f)->pMethods->xLock(F::RealOf(f), l); };
    m.xUnlock = [](sqlite3_file* f, int l) {
        return F::RealOf(f)->pMethods->xUnlock(F::RealOf(f), l);
    };
    m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
        return F::RealOf(f)->pMethods->xCheckReservedLock(F::RealOf(f), out);
    };
    m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
        return F::RealOf(f)->pMethods->xFileControl(F::RealOf(f), op, arg);
    };
    m.xSectorSize = [](sqlite3_file* f) {
        return F::RealOf(f)->pMethods->xSectorSize(F::RealOf(f));
    };
    m.xDeviceCharacteristics = [](sqlite3_file* f) {
        return F::RealOf(f)->pMethods->xDeviceCharacteristics(F::RealOf(f));
    };
    m.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return F::RealOf(f)->pMethods->xShmMap(F::RealOf(f), page, size, extend, out);
    };
    m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
        return F::RealOf(f)->pMethods->xShmLock(F::RealOf(f), offset, n, flags);
    };
    m.xShmBarrier = [](sqlite3_file* f) { F::RealOf(f)->pMethods->xShmBarrier(F::RealOf(f)); };
    m.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
        return F::RealOf(f)->pMethods->xShmUnmap(F::RealOf(f), deleteFlag);
    };
    // Mapped reads come through here and bypass xRead, so a file system that watches reads has to
    // replace this pair as well.
    m.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** out) {
        return F::RealOf(f)->pMethods->xFetch(F::RealOf(f), o, n, out);
    };
    m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
        return F::RealOf(f)->pMethods->xUnfetch(F::RealOf(f), o, p);
    };
    // A copy the caller may alter freely. SQLite keeps only a pointer to the table, so the caller
    // must store it for as long as files are open.
    return m;
}

}  // namespace Engine::Testing
