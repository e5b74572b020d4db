#include "platform/serialization/file_io.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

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

  fs::path temp = target;
  temp += kTempSuffix;
  // A temporary file left by a crash (or anything planted under its name, a link included) is
  // removed rather than written through.
  if (::unlink(temp.c_str()) != 0 && errno != ENOENT) {
    return IoError("cannot remove the old temporary file", temp, errno);
  }

  if (injected(AtomicWriteStep::CreateTemp)) return IoError("cannot create", temp, errno);
  FileDescriptor file(
      ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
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

  // The rename is durable only once the folder's entry is on disk.
  const fs::path folder = FolderOf(target);
  if (injected(AtomicWriteStep::SyncFolder)) {
    return IoError("saved, but cannot sync the folder", folder, errno);
  }
  FileDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folderFd.valid() || ::fsync(folderFd.get()) != 0) {
    return IoError("saved, but cannot sync the folder", folder, errno);
  }
  return {};
}

SaveResult<std::vector<std::uint8_t>> ReadWholeFile(const fs::path& path, std::size_t maxBytes) {
  // O_NONBLOCK: a FIFO planted under the save's name must not hang the game in open(); regular
  // files, the only kind read below, ignore the flag.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!file.valid()) {
    if (errno == ENOENT) {
      return SaveError{SaveErrorKind::NotFound, path.string() + " does not exist"};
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
