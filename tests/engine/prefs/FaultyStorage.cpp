/*
 * Wraps SQLite's default VFS so that a test can make the storage under one folder fail on demand:
 * a full disk, read-only files, syncs that hang, a process killed in the middle of its log. Calls
 * arrive through vfs_ or kMethods, look up the owning FaultyStorage, return a fault if one applies
 * and otherwise go on to the real VFS. Open decides once whether a file is governed, but the
 * switches are read on each call, so they also act on files already open. Open files point back to
 * the owner, so connections must be closed before it is destroyed.
 */
#include "engine/prefs/FaultyStorage.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

namespace engine::testing {

namespace {

// How long a held sync waits at most: a test that forgets to release fails instead of hanging.
constexpr std::chrono::seconds kLongestHold{10};

// The constructor stores its this pointer in pAppData; this is the way back from SQLite's plain C
// callbacks.
FaultyStorage& Owner(sqlite3_vfs* vfs) { return *static_cast<FaultyStorage*>(vfs->pAppData); }

// Our part of an open file; the real file's part follows it in the same allocation.
struct FaultyFile {
  // Must stay the first member: SQLite only knows a sqlite3_file pointer, and File() casts it back
  // to the whole struct.
  sqlite3_file base;
  FaultyStorage* owner;
  // Set once in Open from the path; false for files outside the folder and for files without a
  // name, which then never fail.
  bool governed;
  bool log;              // a -wal file
  std::string* shmPath;  // the index beside a main database, else null
  // Points just past this struct, into the extra room that szOsFile asks for in the constructor.
  sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
static_assert(sizeof(FaultyFile) % 8 == 0, "the real file's part must stay aligned");

FaultyFile& File(sqlite3_file* file) { return *reinterpret_cast<FaultyFile*>(file); }
sqlite3_file* Real(sqlite3_file* file) { return File(file).Real(); }
const sqlite3_io_methods& RealMethods(sqlite3_file* file) { return *Real(file)->pMethods; }

bool Full(sqlite3_file* file) { return File(file).governed && File(file).owner->DiskFull(); }
bool Locked(sqlite3_file* file) { return File(file).governed && File(file).owner->ReadOnly(); }

sqlite3_int64 SizeOf(sqlite3_file* file) {
  sqlite3_int64 size = 0;
  RealMethods(file).xFileSize(Real(file), &size);
  return size;
}

// The real file is closed first. The path is owned here and set to null after deletion, so a
// repeated close would not free it twice.
int Close(sqlite3_file* file) {
  const int rc = RealMethods(file).xClose(Real(file));
  delete File(file).shmPath;
  File(file).shmPath = nullptr;
  return rc;
}
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  return RealMethods(file).xRead(Real(file), buffer, amount, offset);
}
int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  // The hook runs before the data is passed on, so the log write that triggers the kill never
  // reaches the file.
  if (File(file).governed && File(file).log) File(file).owner->BeforeLogWrite();
  if (Locked(file)) return SQLITE_READONLY;
  // A full disk still takes overwrites. In a file of 4096 bytes, 1024 bytes at 3072 end at 4096
  // and pass; the same write at 4096 would need 5120 and fails.
  if (Full(file) && offset + amount > SizeOf(file)) return SQLITE_FULL;
  return RealMethods(file).xWrite(Real(file), buffer, amount, offset);
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
  if (Locked(file)) return SQLITE_READONLY;
  // Shrinking needs no space and still works on a full disk.
  if (Full(file) && size > SizeOf(file)) return SQLITE_FULL;
  return RealMethods(file).xTruncate(Real(file), size);
}
int Sync(sqlite3_file* file, int flags) {
  // May block while syncs are held; the real sync starts only afterwards.
  if (File(file).governed) File(file).owner->BeforeSync();
  return RealMethods(file).xSync(Real(file), flags);
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) { return RealMethods(file).xFileSize(Real(file), size); }
int Lock(sqlite3_file* file, int level) { return RealMethods(file).xLock(Real(file), level); }
int Unlock(sqlite3_file* file, int level) { return RealMethods(file).xUnlock(Real(file), level); }
int CheckReservedLock(sqlite3_file* file, int* out) { return RealMethods(file).xCheckReservedLock(Real(file), out); }
int FileControl(sqlite3_file* file, int op, void* arg) { return RealMethods(file).xFileControl(Real(file), op, arg); }
int SectorSize(sqlite3_file* file) { return RealMethods(file).xSectorSize(Real(file)); }
int DeviceCharacteristics(sqlite3_file* file) { return RealMethods(file).xDeviceCharacteristics(Real(file)); }
int ShmMap(sqlite3_file* file, int region, int regionSize, int extend, void volatile** memory) {
  FaultyFile& faulty = File(file);
  if (faulty.governed && faulty.shmPath != nullptr) {
    std::error_code ec;
    const bool exists = std::filesystem::exists(*faulty.shmPath, ec);
    // An existing index can still be mapped, but a missing one would have to be created, which a
    // read-only folder does not allow.
    if (faulty.owner->ReadOnly() && !exists) return SQLITE_CANTOPEN;
    if (faulty.owner->DiskFull() && extend) {
      const auto size = exists ? std::filesystem::file_size(*faulty.shmPath, ec) : 0;
      // Regions count from 0, so region 1 of 32768 bytes needs a file of 65536. The casts come
      // before the multiplication to keep it in 64 bits.
      if (static_cast<sqlite3_int64>(size) < static_cast<sqlite3_int64>(region + 1) * regionSize) {
        errno = ENOSPC;  // what the system says, as SQLite's own layer would leave it
        return SQLITE_IOERR_SHMSIZE;
      }
    }
  }
  return RealMethods(file).xShmMap(Real(file), region, regionSize, extend, memory);
}
int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
  return RealMethods(file).xShmLock(Real(file), offset, n, flags);
}
void ShmBarrier(sqlite3_file* file) { RealMethods(file).xShmBarrier(Real(file)); }
int ShmUnmap(sqlite3_file* file, int deleteFlag) { return RealMethods(file).xShmUnmap(Real(file), deleteFlag); }
int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pages) {
  return RealMethods(file).xFetch(Real(file), offset, amount, pages);
}
int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
  return RealMethods(file).xUnfetch(Real(file), offset, page);
}

// Filled by position, so the order must match SQLite's struct. Version 3 promises the
// shared-memory and fetch entries, which the real file's table must therefore have too.
const sqlite3_io_methods kMethods = {
    3,        Close,      Read,     Write,      Truncate,          Sync,        FileSize,  Lock, Unlock,
    CheckReservedLock,    FileControl,          SectorSize,        DeviceCharacteristics, ShmMap,    ShmLock,
    ShmBarrier,           ShmUnmap,             Fetch,             Unfetch,
};

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  FaultyStorage& owner = Owner(vfs);
  FaultyFile& faulty = File(file);
  // SQLite closes a file only if its method table is set, so until the end of a successful open
  // there is nothing for it to close.
  faulty.base.pMethods = nullptr;
  faulty.owner = &owner;
  faulty.governed = name != nullptr && owner.Governs(name);
  faulty.shmPath = nullptr;
  faulty.log = (flags & SQLITE_OPEN_WAL) != 0;
  if (faulty.governed && owner.ReadOnly() && access(name, F_OK) != 0) return SQLITE_CANTOPEN;
  // ReadOnly covers every governed file; FileReadOnly covers only a main database that already
  // exists, so its log and index can still be written.
  const bool readOnly = owner.ReadOnly() || (owner.FileReadOnly() && (flags & SQLITE_OPEN_MAIN_DB) && access(name, F_OK) == 0);
  if (faulty.governed && readOnly && (flags & SQLITE_OPEN_READWRITE)) {
    // The open is downgraded, not refused. Create has to go along with read-write, since SQLite
    // does not accept it together with read-only. The real VFS then reports the reduced mode
    // through outFlags.
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  sqlite3_vfs* real = owner.Real();
  const int rc = real->xOpen(real, name, faulty.Real(), flags, outFlags);
  if (rc != SQLITE_OK) {
    // The real layer may have set its methods even though it failed. SQLite sees our null table
    // and will not call Close, so it is done here.
    if (faulty.Real()->pMethods != nullptr) faulty.Real()->pMethods->xClose(faulty.Real());
    return rc;
  }
  if (faulty.governed && (flags & SQLITE_OPEN_MAIN_DB)) faulty.shmPath = new std::string(std::string(name) + "-shm");
  // Set last: from now on SQLite calls Close, which also frees shmPath.
  faulty.base.pMethods = &kMethods;
  return SQLITE_OK;
}

int Delete(sqlite3_vfs* vfs, const char* name, int syncFolder) {
  if (Owner(vfs).Governs(name) && Owner(vfs).ReadOnly()) return SQLITE_IOERR_DELETE;
  // The real VFS gets itself as the first argument, not ours, because it reads its own pAppData;
  // the calls below do the same.
  return Owner(vfs).Real()->xDelete(Owner(vfs).Real(), name, syncFolder);
}
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
  // Only the question whether a path is writable is answered here, with a plain no and not an
  // error. Checks for existence go to the real VFS.
  if (flags == SQLITE_ACCESS_READWRITE && Owner(vfs).Governs(name) && Owner(vfs).ReadOnly()) {
    *out = 0;
    return SQLITE_OK;
  }
  return Owner(vfs).Real()->xAccess(Owner(vfs).Real(), name, flags, out);
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
  return Owner(vfs).Real()->xFullPathname(Owner(vfs).Real(), name, size, out);
}
void* DlOpen(sqlite3_vfs* vfs, const char* name) { return Owner(vfs).Real()->xDlOpen(Owner(vfs).Real(), name); }
void DlError(sqlite3_vfs* vfs, int size, char* out) { Owner(vfs).Real()->xDlError(Owner(vfs).Real(), size, out); }
void (*DlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
  return Owner(vfs).Real()->xDlSym(Owner(vfs).Real(), handle, symbol);
}
void DlClose(sqlite3_vfs* vfs, void* handle) { Owner(vfs).Real()->xDlClose(Owner(vfs).Real(), handle); }
int Randomness(sqlite3_vfs* vfs, int size, char* out) {
  return Owner(vfs).Real()->xRandomness(Owner(vfs).Real(), size, out);
}
int Sleep(sqlite3_vfs* vfs, int micros) {
  // Runs for each sleep, governed or not, since SQLite passes no file here.
  Owner(vfs).BeforeSleep();
  return Owner(vfs).Real()->xSleep(Owner(vfs).Real(), micros);
}
int CurrentTime(sqlite3_vfs* vfs, double* out) { return Owner(vfs).Real()->xCurrentTime(Owner(vfs).Real(), out); }
int GetLastError(sqlite3_vfs* vfs, int size, char* out) {
  return Owner(vfs).Real()->xGetLastError(Owner(vfs).Real(), size, out);
}
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
  return Owner(vfs).Real()->xCurrentTimeInt64(Owner(vfs).Real(), out);
}

}  // namespace

// The path is resolved because SQLite hands Open full paths. The closing slash keeps a folder
// "/a/prefs" from also matching "/a/prefs2/x". The real VFS is looked up before ours becomes the
// default, or the lookup would find this one.
FaultyStorage::FaultyStorage(std::string folder)
    : folder_(std::filesystem::weakly_canonical(folder).string() + "/"), real_(sqlite3_vfs_find(nullptr)), vfs_{} {
  vfs_.iVersion = 2;
  // SQLite allocates this many bytes for each open file: our part and, behind it, the real one.
  vfs_.szOsFile = static_cast<int>(sizeof(FaultyFile)) + real_->szOsFile;
  vfs_.mxPathname = real_->mxPathname;
  vfs_.zName = "faulty-storage";
  vfs_.pAppData = this;
  vfs_.xOpen = Open;
  vfs_.xDelete = Delete;
  vfs_.xAccess = Access;
  vfs_.xFullPathname = FullPathname;
  vfs_.xDlOpen = DlOpen;
  vfs_.xDlError = DlError;
  vfs_.xDlSym = DlSym;
  vfs_.xDlClose = DlClose;
  vfs_.xRandomness = Randomness;
  vfs_.xSleep = Sleep;
  vfs_.xCurrentTime = CurrentTime;
  vfs_.xGetLastError = GetLastError;
  vfs_.xCurrentTimeInt64 = CurrentTimeInt64;
  // The 1 makes it the default, so connections that name no VFS pass through it. SQLite keeps the
  // address of vfs_, so this object must not move while registered.
  sqlite3_vfs_register(&vfs_, 1);
}

FaultyStorage::~FaultyStorage() {
  // Threads waiting in BeforeSync are let go first; then the real VFS becomes the default again.
  ReleaseSyncs();
  sqlite3_vfs_unregister(&vfs_);
  sqlite3_vfs_register(real_, 1);
}

bool FaultyStorage::Governs(const char* path) const {
  // A plain prefix test on the text, so only full, resolved paths match. A shorter path is
  // compared whole and simply differs.
  return path != nullptr && std::string_view(path).substr(0, folder_.size()) == folder_;
}

void FaultyStorage::HoldSyncs() {
  std::lock_guard lock(holdMutex_);
  holding_ = true;
}

void FaultyStorage::ReleaseSyncs() {
  {
    // The lock ends before the notify, so a woken thread does not run straight into a mutex still
    // held here.
    std::lock_guard lock(holdMutex_);
    holding_ = false;
  }
  released_.notify_all();
}

void FaultyStorage::BeforeLogWrite() {
  // Zero means off. Set to 3, two log writes pass and the third ends the process before it is
  // made. SIGKILL cannot be caught, so no destructor or SQLite cleanup runs.
  if (writesBeforeKill_.load() > 0 && --writesBeforeKill_ == 0) kill(getpid(), SIGKILL);
}

void FaultyStorage::BeforeSync() {
  // Counted before the wait, so a sync that is being held already shows in the counters.
  if (std::this_thread::get_id() == creatingThread_) {
    ++syncsOnCreatingThread_;
  } else {
    ++syncsOnOtherThreads_;
  }
  std::unique_lock lock(holdMutex_);
  // Returns at once when nothing is held. After the longest hold it gives up and the sync goes
  // ahead anyway.
  released_.wait_for(lock, kLongestHold, [&] { return !holding_; });
}

}  // namespace engine::testing
