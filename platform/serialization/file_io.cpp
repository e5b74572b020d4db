#include "platform/serialization/file_io.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <random>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

namespace rw::serialization {
namespace {

namespace fs = std::filesystem;

SaveError IoError(std::string what, const fs::path& path, int error) {
  return SaveError{SaveErrorKind::Io, what + " " + path.string() + ": " + std::strerror(error)};
}

// Closes a descriptor on every way out of a function.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = other.fd_;
      other.fd_ = -1;
    }
    return *this;
  }
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now, reporting the result (a deferred write error can surface here).
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

fs::path FolderOf(const fs::path& file) {
  fs::path folder = file.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// Takes the writers' lock on the folder, waiting up to `wait` for another writer. False with
// errno EWOULDBLOCK when the wait ran out.
bool LockFolder(int folderFd, std::chrono::milliseconds wait) {
  const auto until = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (::flock(folderFd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return false;
    if (std::chrono::steady_clock::now() >= until) {
      errno = EWOULDBLOCK;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// This process's mark in its temporaries' names: its id and a random number drawn once, so a
// leftover of an earlier process that had the same id is not taken for ours.
const std::string& ProcessMark() {
  static const std::string mark = [] {
    std::random_device device;
    char text[32];
    std::snprintf(text, sizeof text, "%ld-%08x", static_cast<long>(::getpid()),
                  static_cast<unsigned>(device()));
    return std::string(text);
  }();
  return mark;
}

// "<target>.<pid>-<random>-<n>.tmp": unique to this write.
fs::path TempName(const fs::path& target) {
  static std::atomic<unsigned long long> counter{0};
  fs::path temp = target;
  temp += "." + ProcessMark() + "-" + std::to_string(++counter) + std::string(kTempSuffix);
  return temp;
}

enum class TempOf { None, Ours, Other };

// Whether `entry` is a temporary of the file `name`: "<name>.<mark>-<n>.tmp" (ours when the mark
// is this process's) or the plain "<name>.tmp" of older writers.
TempOf TemporaryOf(std::string_view entry, std::string_view name) {
  if (entry.size() < name.size() + kTempSuffix.size() || !entry.starts_with(name) ||
      !entry.ends_with(kTempSuffix))
    return TempOf::None;
  std::string_view middle =
      entry.substr(name.size(), entry.size() - name.size() - kTempSuffix.size());
  if (middle.empty()) return TempOf::Other;
  if (middle.front() != '.' || middle.size() < 2) return TempOf::None;
  middle.remove_prefix(1);
  for (char c : middle)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-')) return TempOf::None;
  const std::string& mark = ProcessMark();
  return middle.starts_with(mark) && middle.size() > mark.size() && middle[mark.size()] == '-'
             ? TempOf::Ours
             : TempOf::Other;
}

// Under the writers' lock no other writer is half way: a temporary of `name` is a crash's
// leftover. It is removed only when it is old or provably this process's own, as a writer that
// does not take the lock might still be busy with a fresh one.
void RemoveStaleTemporaries(const fs::path& folder, const std::string& name) {
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error) return;
  const auto now = std::chrono::system_clock::now();
  for (const fs::directory_entry& entry : it) {
    const TempOf kind = TemporaryOf(entry.path().filename().string(), name);
    if (kind == TempOf::None) continue;
    struct stat info {};
    if (::lstat(entry.path().c_str(), &info) != 0 || S_ISDIR(info.st_mode)) continue;
    const auto written = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec);
    if (kind == TempOf::Ours || now - written > kStaleTempAge) ::unlink(entry.path().c_str());
  }
}

}  // namespace

SaveStatus WriteFileAtomically(const fs::path& target, std::span<const std::uint8_t> bytes,
                               const AtomicWriteOptions& options) {
  const auto injected = [&](AtomicWriteStep step) {
    if (options.injectFailure && options.injectFailure(step)) {
      errno = EIO;
      return true;
    }
    return false;
  };

  const fs::path folder = FolderOf(target);
  // The folder's descriptor carries the writers' lock (the folder, unlike the file, is never
  // replaced, so every writer locks the same thing) and syncs the rename at the end.
  FileDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folderFd.valid()) return IoError("cannot open the folder", folder, errno);
  if (injected(AtomicWriteStep::Lock) || !LockFolder(folderFd.get(), options.lockWait)) {
    if (errno == EWOULDBLOCK) {
      return SaveError{SaveErrorKind::Io, "another program is saving in " + folder.string() +
                                              "; not saved"};
    }
    return IoError("cannot lock the folder", folder, errno);
  }
  RemoveStaleTemporaries(folder, target.filename().string());

  if (injected(AtomicWriteStep::CreateTemp)) {
    return IoError("cannot create a temporary for", target, errno);
  }
  fs::path temp;
  FileDescriptor file(-1);
  for (int attempt = 0; attempt < 100 && !file.valid(); ++attempt) {
    temp = TempName(target);
    file = FileDescriptor(
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!file.valid() && errno != EEXIST) break;
  }
  if (!file.valid()) return IoError("cannot create", temp, errno);

  // Every failure from here to the rename must take the temporary file away again.
  const auto abandon = [&](const char* what) {
    const SaveError error = IoError(what, temp, errno);
    if (file.valid()) file.Close();
    ::unlink(temp.c_str());
    return error;
  };
  if (injected(AtomicWriteStep::WriteTemp) || !WriteAll(file.get(), bytes)) {
    return abandon("cannot write");
  }
  if (injected(AtomicWriteStep::SyncTemp) || ::fsync(file.get()) != 0) {
    return abandon("cannot sync");
  }
  if (injected(AtomicWriteStep::CloseTemp) || file.Close() != 0) return abandon("cannot close");
  if (injected(AtomicWriteStep::Rename) || ::rename(temp.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return IoError("cannot replace", target, error);
  }

  // The rename is durable only once the folder's entry is on disk. The new file is in place
  // either way: a failed sync is a warning, not a lost save.
  if (injected(AtomicWriteStep::SyncFolder) || ::fsync(folderFd.get()) != 0) {
    return SaveStatus::SavedWithWarning("saved, but cannot sync the folder " + folder.string() +
                                        ": " + std::strerror(errno));
  }
  return {};
}

SaveResult<std::vector<std::uint8_t>> ReadWholeFile(const fs::path& path, std::size_t maxBytes) {
  // O_NONBLOCK: a FIFO planted under the save's name must not hang the game in open(); regular
  // files, the only kind read below, ignore the flag.
  // O_NOFOLLOW: a link planted under the name (to /dev/zero, to a file elsewhere) is not read
  // through.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  if (!file.valid()) {
    if (errno == ENOENT) {
      return SaveError{SaveErrorKind::NotFound, path.string() + " does not exist"};
    }
    if (errno == ELOOP) {
      return SaveError{SaveErrorKind::Io, path.string() + " is a link, which is not followed"};
    }
    return IoError("cannot open", path, errno);
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return IoError("cannot inspect", path, errno);
  if (!S_ISREG(info.st_mode)) {
    return SaveError{SaveErrorKind::Io, path.string() + " is not a regular file"};
  }
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    return SaveError{SaveErrorKind::Malformed,
                     path.string() + " is " + std::to_string(info.st_size) +
                         " bytes, more than the " + std::to_string(maxBytes) + " a save can be"};
  }
  // Read one byte past the size the file claimed, so a file that grew meanwhile is noticed rather
  // than cut short.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(file.get(), bytes.data() + done, bytes.size() - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      return IoError("cannot read", path, errno);
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  if (done > maxBytes) {
    return SaveError{
        SaveErrorKind::Malformed,
        path.string() + " is more than the " + std::to_string(maxBytes) + " bytes a save can be"};
  }
  bytes.resize(done);
  return bytes;
}

SaveResult<fs::path> SetAsideFile(const fs::path& file) {
  constexpr int kMaxAttempts = 999;
  struct stat info {};
  if (::lstat(file.c_str(), &info) != 0) {
    if (errno == ENOENT) {
      return SaveError{SaveErrorKind::NotFound, file.string() + " does not exist"};
    }
    return IoError("cannot inspect", file, errno);
  }
  for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
    fs::path aside = file;
    aside += attempt == 1 ? std::string(".unreadable") : ".unreadable-" + std::to_string(attempt);
    // RENAME_NOREPLACE makes "is the name free?" and the rename one step, so nothing that
    // appears in between is overwritten.
    if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
      return aside;
    }
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) return IoError("cannot set aside", file, errno);
    // A file system without RENAME_NOREPLACE: link() refuses an existing name just the same.
    if (::link(file.c_str(), aside.c_str()) == 0) {
      if (::unlink(file.c_str()) != 0) return IoError("set aside, but cannot remove", file, errno);
      return aside;
    }
    if (errno == EEXIST) continue;
    return IoError("cannot set aside", file, errno);
  }
  return SaveError{SaveErrorKind::Io, "cannot set aside " + file.string() + ": " +
                                          std::to_string(kMaxAttempts) +
                                          " set-aside copies exist already"};
}

}  // namespace rw::serialization
