// Files the programs read and write: one owner of an open FILE* and one way
// to replace a file safely.
//
// TLxFileWriter writes a file so that a reader only ever sees the old or the
// new whole content:
// - The new content goes to a temporary file created exclusively, with a
//   unique name, in the target's folder (never an existing file, never
//   through a symlink at the temporary name), and is renamed over the target
//   by Commit after the file has been synced; the folder is synced after the
//   rename so that a crash cannot leave an empty file.
// - A symlink target is followed: the file it points to is replaced and the
//   link stays a link. In a sticky world-writable folder a link is followed
//   only when it belongs to the user writing or to the folder's owner;
//   another user's link there is refused (LxError), as the kernel does. A target that is not a
//   regular file (a character device such as /dev/null, a FIFO) is written directly, never
//   replaced.
// - A replaced file keeps its mode (and, where allowed, its owner). A target
//   the user may not write, or one without any write permission, is refused
//   before anything is created.
// - The temporary file is removed on every failure path, when the writer goes
//   without a Commit, and on SIGINT, SIGTERM, SIGHUP, SIGQUIT or SIGPIPE once
//   InstallTempFileCleanup has run (or a program's own handler calls RemovePendingTempFiles).
//
// Errors throw LxError naming the file and the system's reason, as
// "Cannot <action> file "<path>": <reason>".
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace lx {

struct FileCloser {
  void operator()(std::FILE* f) const noexcept { std::fclose(f); }
};
// Owns an open file; closing errors are not reported (use for reading, or
// check fflush before letting it go).
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opens path for reading in binary mode; throws when it cannot.
FilePtr OpenForReading(const std::string& path);

// An LxError naming the file and the system's reason for the current errno.
[[noreturn]] void ThrowFileError(std::string_view action, const std::string& path);

class TLxFileWriter {
 public:
  // Resolves the target, refuses one that may not be written and creates the
  // temporary file (or opens a non-regular target directly).
  explicit TLxFileWriter(const std::string& path);
  // Without a Commit the temporary file is removed and the target untouched.
  ~TLxFileWriter();
  TLxFileWriter(const TLxFileWriter&) = delete;
  TLxFileWriter& operator=(const TLxFileWriter&) = delete;

  // The open file, for fwrite or fprintf; null after Commit. Errors of writes
  // through it are caught by Commit (ferror).
  std::FILE* File() const { return file_; }
  // Writes all of text; throws on failure.
  void Write(std::string_view text);
  // Flushes and syncs the file, gives it the old file's mode and renames it
  // over the target; throws on failure (and removes the temporary file).
  void Commit();

  // The path as given, and the file actually written to in the end.
  const std::string& Path() const { return path_; }
  const std::string& Target() const { return target_; }
  // Empty when the target is written directly.
  const std::string& TempPath() const { return temp_; }

 private:
  void Abandon() noexcept;
  [[noreturn]] void Fail(std::string_view action, const std::string& file);

  std::string path_;
  std::string target_;
  std::string temp_;
  std::FILE* file_ = nullptr;
  int slot_ = -1;  // in the registry of pending temporary files
  bool keep_mode_ = false;
  unsigned mode_ = 0;
  long owner_ = -1, group_ = -1;
};

// Installs handlers for SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE (INT and
// TERM on Windows) that remove the pending temporary
// files and then end the process by the signal's default action.
void InstallTempFileCleanup();
// Removes every pending temporary file. Async-signal-safe (it only unlinks),
// for a program's own signal handler.
void RemovePendingTempFiles() noexcept;

}  // namespace lx
