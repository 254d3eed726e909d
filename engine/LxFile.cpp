#include "LxFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#else
#include <unistd.h>
#endif

#include "LxTypes.h"

namespace lx {

namespace fs = std::filesystem;

namespace {

// The registry of temporary files not yet renamed or removed. A signal
// handler may read it at any moment, so it is a fixed table of slots whose
// state is an atomic: 0 free, 1 being filled, 2 holding a path. The states
// sit apart from the paths and start as zero bytes, so that starting a
// program touches none of the paths' pages.
constexpr int kSlots = 64;
constexpr std::size_t kSlotPath = 4096;
constinit std::atomic<int> g_state[kSlots] = {};
char g_path[kSlots][kSlotPath];
static_assert(std::atomic<int>::is_always_lock_free);

// A temporary file beyond the table's capacity still works; only a signal
// would leave it behind.
int Register(const std::string& path) {
  if (path.size() >= kSlotPath) return -1;
  for (int i = 0; i < kSlots; ++i) {
    int expected = 0;
    if (!g_state[i].compare_exchange_strong(expected, 1, std::memory_order_acq_rel)) continue;
    std::memcpy(g_path[i], path.c_str(), path.size() + 1);
    g_state[i].store(2, std::memory_order_release);
    return i;
  }
  return -1;
}

void Unregister(int& slot) {
  if (slot >= 0) g_state[slot].store(0, std::memory_order_release);
  slot = -1;
}

std::string UniqueSuffix() {
  static std::atomic<unsigned> counter{0};
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
#ifdef _WIN32
  const long pid = _getpid();
#else
  const long pid = static_cast<long>(getpid());
#endif
  const unsigned long long mix = static_cast<unsigned long long>(now) * 0x9E3779B97F4A7C15ull ^
                                 counter.fetch_add(1, std::memory_order_relaxed);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%ld-%llx", pid, mix & 0xFFFFFFFFFFull);
  return buf;
}

#ifdef _WIN32

int OpenExclusive(const std::string& name) {
  return _open(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
int SyncFile(std::FILE* f) {
  return _commit(_fileno(f));
}
void SyncFolder(const std::string&) {}
int ReplaceFile(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) errno = ec.value() ? ec.value() : EIO;
  return ec ? -1 : 0;
}
void RemoveFile(const char* path) {
  _unlink(path);
}

#else

int OpenExclusive(const std::string& name) {
  return open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
}
int SyncFile(std::FILE* f) {
  return fsync(fileno(f));
}
// Makes the rename itself durable. Some file systems cannot sync a folder;
// the file's content is synced by then, so that is no error.
void SyncFolder(const std::string& dir) {
  const int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}
int ReplaceFile(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str());
}
void RemoveFile(const char* path) {
  unlink(path);
}

// A link in a sticky world-writable folder (/tmp and its kind) may have been
// planted by any user to aim a privileged writer at a file of its choice. The
// kernel's rule for such folders is kept here whatever the system's setting:
// the link is followed only when the follower or the folder's owner owns it.
void RequireTrustedLink(const std::string& path, const fs::path& link, uid_t linkOwner) {
  fs::path dir = link.parent_path();
  if (dir.empty()) dir = ".";
  struct stat folder;
  if (stat(dir.c_str(), &folder) != 0) ThrowFileError("write", path);
  const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
  if (!shared || linkOwner == geteuid() || linkOwner == folder.st_uid) return;
  throw LxError("Cannot write file \"" + path + "\": the symbolic link \"" + link.string() +
                "\" in the shared folder \"" + dir.string() +
                "\" belongs to another user; it is not followed");
}

// The file a chain of symlinks ends at (it may not exist yet).
std::string FollowLinks(const std::string& path) {
  fs::path p(path);
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p.string();
    RequireTrustedLink(path, p, st.st_uid);
    std::error_code ec;
    const fs::path link = fs::read_symlink(p, ec);
    if (ec) {
      errno = ec.value();
      ThrowFileError("write", path);
    }
    p = link.is_absolute() ? link : p.parent_path() / link;
  }
  errno = ELOOP;
  ThrowFileError("write", path);
}

#endif

extern "C" void OnTerminatingSignal(int sig) {
  RemovePendingTempFiles();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

}  // namespace

void ThrowFileError(std::string_view action, const std::string& path) {
  const int err = errno;
  throw LxError("Cannot " + std::string(action) + " file \"" + path +
                "\": " + (err ? std::strerror(err) : "unknown error"));
}

FilePtr OpenForReading(const std::string& path) {
  FilePtr f(std::fopen(path.c_str(), "rb"));
  if (!f) ThrowFileError("open", path);
  return f;
}

TLxFileWriter::TLxFileWriter(const std::string& path) : path_(path) {
  if (path.empty()) {
    errno = ENOENT;
    ThrowFileError("write", path);
  }
#ifdef _WIN32
  target_ = path;
  struct _stat st;
  if (_stat(target_.c_str(), &st) == 0) {
    if (st.st_mode & _S_IFDIR) {
      errno = EISDIR;
      ThrowFileError("write", path_);
    }
    if (!(st.st_mode & _S_IWRITE)) throw LxError("Cannot write file \"" + path_ + "\": read-only");
  }
#else
  target_ = FollowLinks(path);
  struct stat st;
  if (stat(target_.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      errno = EISDIR;
      ThrowFileError("write", path_);
    }
    if (access(target_.c_str(), W_OK) != 0) ThrowFileError("write", path_);
    if (!S_ISREG(st.st_mode)) {
      // Devices and FIFOs are written to, never replaced by a regular file.
      file_ = std::fopen(target_.c_str(), "wb");
      if (!file_) ThrowFileError("write", path_);
      return;
    }
    // Root may write anything; a file nobody may write is still refused, as
    // its owner marked it so.
    if ((st.st_mode & 0222) == 0) throw LxError("Cannot write file \"" + path_ + "\": read-only");
    keep_mode_ = true;
    mode_ = st.st_mode & 07777;
    owner_ = static_cast<long>(st.st_uid);
    group_ = static_cast<long>(st.st_gid);
  } else if (errno != ENOENT) {
    ThrowFileError("write", path_);
  }
#endif
  const fs::path target(target_);
  const fs::path dir = target.parent_path();
  // Built by appending: GCC 12 warns wrongly (-Wrestrict) about "." + string.
  std::string base(1, '.');
  base += target.filename().string();
  base += '.';
  for (int attempt = 0;; ++attempt) {
    const std::string name = (dir / (base + UniqueSuffix() + ".tmp")).string();
    const int fd = OpenExclusive(name);
    if (fd < 0) {
      if (errno == EEXIST && attempt < 100) continue;
      ThrowFileError("create", name);
    }
    temp_ = name;
    slot_ = Register(temp_);
#ifndef _WIN32
    if (keep_mode_) {
      // The owner only where allowed (root); the mode before any byte is written.
      if (fchown(fd, static_cast<uid_t>(owner_), static_cast<gid_t>(group_)) != 0) errno = 0;
      // Without its mode the replaced file could end up readable by others.
      if (fchmod(fd, static_cast<mode_t>(mode_)) != 0) {
        const int err = errno;
        close(fd);
        errno = err;
        Fail("create", temp_);
      }
    }
    file_ = fdopen(fd, "wb");
#else
    file_ = _fdopen(fd, "wb");
#endif
    if (!file_) {
      const int err = errno;
#ifdef _WIN32
      _close(fd);
#else
      close(fd);
#endif
      errno = err;
      Fail("create", temp_);
    }
    return;
  }
}

TLxFileWriter::~TLxFileWriter() {
  Abandon();
}

void TLxFileWriter::Abandon() noexcept {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  if (!temp_.empty()) RemoveFile(temp_.c_str());
  temp_.clear();
  Unregister(slot_);
}

void TLxFileWriter::Fail(std::string_view action, const std::string& file) {
  const int err = errno;
  Abandon();
  errno = err;
  ThrowFileError(action, file);
}

void TLxFileWriter::Write(std::string_view text) {
  if (!file_) throw LxError("Cannot write file \"" + path_ + "\": it is closed");
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file_) != text.size())
    Fail("write", path_);
}

void TLxFileWriter::Commit() {
  if (!file_) throw LxError("Cannot write file \"" + path_ + "\": it is closed");
  errno = 0;
  if (std::fflush(file_) != 0 || std::ferror(file_)) {
    if (!errno) errno = EIO;
    Fail("write", path_);
  }
  if (temp_.empty()) {
    const int rc = std::fclose(file_);
    file_ = nullptr;
    if (rc != 0) ThrowFileError("write", path_);
    return;
  }
  if (SyncFile(file_) != 0) Fail("write", path_);
  const int rc = std::fclose(file_);
  file_ = nullptr;
  if (rc != 0) Fail("write", path_);
  if (ReplaceFile(temp_, target_) != 0) Fail("replace", path_);
  temp_.clear();
  Unregister(slot_);
  SyncFolder(fs::path(target_).parent_path().string());
}

void RemovePendingTempFiles() noexcept {
  for (int i = 0; i < kSlots; ++i)
    if (g_state[i].load(std::memory_order_acquire) == 2) RemoveFile(g_path[i]);
}

void InstallTempFileCleanup() {
  static std::atomic<bool> installed{false};
  if (installed.exchange(true)) return;
#ifdef _WIN32
  for (int sig : {SIGINT, SIGTERM}) {
#else
  // A closed terminal (HUP), a quit key (QUIT) and a reader gone from a pipe
  // (PIPE) end the process as surely as INT and TERM do.
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
#endif
    // A signal the process was started to ignore stays ignored.
    if (std::signal(sig, OnTerminatingSignal) == SIG_IGN) std::signal(sig, SIG_IGN);
  }
}

}  // namespace lx
