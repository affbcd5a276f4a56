// The toolkit's files on a POSIX system (Linux, and the web edition's file system).
#include "platform/toolkit/system_files.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

FileError ErrorOf(int error) {
    FileFailure failure = FileFailure::Other;
    switch (error) {
        case EINTR:
            failure = FileFailure::Interrupted;
            break;
        case ENXIO:  // opening a FIFO that no one reads, without waiting for a reader
            failure = FileFailure::NoReader;
            break;
        case EAGAIN:
            failure = FileFailure::ReaderSlow;
            break;
        case EPIPE:
            failure = FileFailure::ReaderGone;
            break;
        case ENOSPC:
            failure = FileFailure::DiskFull;
            break;
#ifdef EDQUOT
        case EDQUOT:
            failure = FileFailure::QuotaReached;
            break;
#endif
        default:
            break;
    }
    return {failure, std::strerror(error)};
}

// Opens path and tells what it is; -1 with *error when it cannot.
int OpenAndStat(const std::string& path, int flags, FileKind* kind, std::uint64_t* size,
                FileError* error) {
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    struct stat info = {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        *error = ErrorOf(errno);
        if (fd >= 0) {
            ::close(fd);
        }
        return -1;
    }
    *kind = S_ISREG(info.st_mode)                              ? FileKind::Regular
            : S_ISDIR(info.st_mode)                            ? FileKind::Directory
            : S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) ? FileKind::Pipe
                                                               : FileKind::Other;
    *size = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
    return fd;
}

class PosixReader final : public SystemFileReader {
 public:
    PosixReader(int fd, FileKind kind, std::uint64_t size) : fd_(fd), kind_(kind), size_(size) {}
    ~PosixReader() override { ::close(fd_); }
    PosixReader(const PosixReader&) = delete;
    PosixReader& operator=(const PosixReader&) = delete;

    FileKind Kind() const override { return kind_; }
    std::uint64_t Size() const override { return size_; }

    long long Read(char* buffer, std::size_t size, FileError* error) override {
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, size);
            if (got >= 0) {
                return got;
            }
            if (errno == EAGAIN) {
                // A pipe whose writer has not written yet: wait for it, or for it to close.
                pollfd ready = {fd_, POLLIN, 0};
                ::poll(&ready, 1, -1);
            } else if (errno != EINTR) {
                *error = ErrorOf(errno);
                return -1;
            }
        }
    }

 private:
    int fd_;
    FileKind kind_;
    std::uint64_t size_;
};

// A write to a pipe whose reader has gone raises SIGPIPE, which would end the program: it is
// held back for this write and taken if the write raised it.
ssize_t WriteToPipe(int fd, const char* data, std::size_t size) {
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t old;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
    sigset_t pending;
    sigpending(&pending);
    const bool pendingBefore = sigismember(&pending, SIGPIPE) == 1;
    const ssize_t written = ::write(fd, data, size);
    const int error = errno;
    if (written < 0 && error == EPIPE && !pendingBefore) {
        const timespec now = {0, 0};
        sigtimedwait(&pipeSignal, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = error;
    return written;
}

class PosixWriter final : public SystemFileWriter {
 public:
    PosixWriter(int fd, FileKind kind) : fd_(fd), kind_(kind) {}
    ~PosixWriter() override { static_cast<void>(Close()); }
    PosixWriter(const PosixWriter&) = delete;
    PosixWriter& operator=(const PosixWriter&) = delete;

    FileKind Kind() const override { return kind_; }

    long long Write(const char* data, std::size_t size, FileError* error) override {
        const ssize_t written =
            kind_ == FileKind::Pipe ? WriteToPipe(fd_, data, size) : ::write(fd_, data, size);
        if (written > 0) {
            return written;
        }
        *error = ErrorOf(written < 0 ? errno : EIO);
        return -1;
    }

    bool CutTo(std::uint64_t size, FileError* error) override {
        if (::ftruncate(fd_, static_cast<off_t>(size)) != 0 ||
            ::lseek(fd_, static_cast<off_t>(size), SEEK_SET) < 0) {
            *error = ErrorOf(errno);
            return false;
        }
        return true;
    }

    FileError Close() override {
        if (fd_ < 0 || ::close(std::exchange(fd_, -1)) == 0) {
            return {};
        }
        return ErrorOf(errno);
    }

 private:
    int fd_;
    FileKind kind_;
};

}  // namespace

std::unique_ptr<SystemFileReader> OpenFileForReading(const std::string& path, FileError* error) {
    FileKind kind = FileKind::Other;
    std::uint64_t size = 0;
    const int fd = OpenAndStat(path, O_RDONLY, &kind, &size, error);
    return fd < 0 ? nullptr : std::make_unique<PosixReader>(fd, kind, size);
}

std::unique_ptr<SystemFileWriter> OpenFileForWriting(const std::string& path, FileError* error) {
    FileKind kind = FileKind::Other;
    std::uint64_t size = 0;
    const int fd = OpenAndStat(path, O_WRONLY | O_CREAT | O_TRUNC, &kind, &size, error);
    return fd < 0 ? nullptr : std::make_unique<PosixWriter>(fd, kind);
}
