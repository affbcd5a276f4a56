// The files of the system the program runs on, as the toolkit reads scripts and writes
// recordings: the one seam between the toolkit and the system's calls. One source implements
// it for each kind of system (system_files_posix.cpp, system_files_win32.cpp); the build picks
// the one of the system it builds for. Paths are UTF-8.
//
// Promises:
// - Nothing here waits on another program unless asked: opening a FIFO or pipe never waits
//   for the other end; reading one waits for its writer only in Read.
// - A failure comes with its kind, for the caller's own words, and the system's reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

enum class FileKind { Regular, Directory, Pipe, Other };

enum class FileFailure {
    None,
    Interrupted,  // try again
    NoReader,     // a FIFO that no one reads
    ReaderSlow,   // a pipe whose reader does not keep up
    ReaderGone,   // a pipe whose reader went away
    DiskFull,
    QuotaReached,  // the user's disk quota
    Other,
};

struct FileError {
    FileFailure failure = FileFailure::None;
    std::string reason;  // the system's words ("No such file or directory"); empty for None
    explicit operator bool() const { return failure != FileFailure::None; }
};

// A file opened for reading.
class SystemFileReader {
 public:
    virtual ~SystemFileReader() = default;
    virtual FileKind Kind() const = 0;
    virtual std::uint64_t Size() const = 0;  // a regular file's size; 0 for others
    // Up to size bytes: how many were read, 0 at the end. Waits for a pipe's writer to write
    // or to close it. -1 with *error when it cannot be read.
    virtual long long Read(char* buffer, std::size_t size, FileError* error) = 0;
};

// Opens path for reading (a directory too, to be told so by Kind); null with *error when it
// cannot be opened.
std::unique_ptr<SystemFileReader> OpenFileForReading(const std::string& path, FileError* error);

// A file opened for writing, made or emptied.
class SystemFileWriter {
 public:
    virtual ~SystemFileWriter() = default;
    virtual FileKind Kind() const = 0;
    // Writes some of the bytes, never waiting for a pipe's reader: how many went out (at
    // least 1), or -1 with *error.
    virtual long long Write(const char* data, std::size_t size, FileError* error) = 0;
    // Cuts a regular file to its first `size` bytes; the next write goes there.
    virtual bool CutTo(std::uint64_t size, FileError* error) = 0;
    // Closes it, telling what the system could not write after all.
    virtual FileError Close() = 0;
};

// Creates or empties path for writing; null with *error when it cannot.
std::unique_ptr<SystemFileWriter> OpenFileForWriting(const std::string& path, FileError* error);
