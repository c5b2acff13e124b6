#pragma once

// Files over the C library's buffered streams. Paths are resolved with MakeAbsolutePath.
// Positions and sizes are 64-bit, so files past 2 GiB keep their offsets.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "Runtime/Core/Utilities/CoreString.h"

// Open modes (index: C-library mode).
enum FileOpenMode
{
    kFileModeRead = 0,      // "rb"
    kFileModeWrite = 1,     // "wb", truncating
    kFileModeReadWrite = 2, // "r+b"
    kFileModeAppend = 3,    // "ab"
};

// Open options, a bit set.
enum FileOpenOptions
{
    kFileOptionNone = 0,
    // No message when the file cannot be opened.
    kFileOptionSilent = 1,
    // Try up to 5 times, 0.2 seconds apart, for files another process briefly holds.
    kFileOptionRetry = 2,
};

// A stream with the position this object believes it is at, so reads and writes at the
// position it is already at need no seek. Used by one thread at a time.
class File
{
public:
    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Closes what was open first. Logs "Failed to open file at path: <path>" unless silent.
    bool Open(core::string_view path, int mode, int options = kFileOptionNone);
    // The number of bytes read: fewer at the end of the file, 0 on a read error.
    size_t Read(void* buffer, size_t count);
    size_t ReadAt(int64_t position, void* buffer, size_t count);
    // True when every byte was written.
    bool Write(const void* data, size_t count);
    bool WriteAt(int64_t position, const void* data, size_t count);
    // False when closing failed: buffered bytes that could not be flushed are lost.
    bool Close();

    // The open stream (null when closed), for calls this class does not wrap.
    FILE* GetHandle() const { return m_Handle; }

private:
    bool SeekTo(int64_t position);

    // The byte offset the stream is at; -1 when unknown (after a failed transfer).
    int64_t m_Position = 0;
    // The path as given to Open.
    core::string m_Path;
    FILE* m_Handle = nullptr;
};

// A stream for modes 0 to 3; null for other modes, for a directory and on failure.
FILE* OpenFileStream(core::string_view path, int mode);

// The file's size; 0 when it cannot be opened.
int64_t GetFileLength(core::string_view path);
// The whole of a regular file of at most maximumSize bytes (the caller's bound for what it
// reads: a few MiB for a property list or a script). A device, a pipe, a larger file or one
// that memory cannot hold is refused with a message naming the file and its size; a missing
// file fails silently.
bool ReadFileToString(core::string* out, core::string_view path, int64_t maximumSize);
// True when the file holds at least count bytes and the first count were read.
bool ReadFileExact(core::string_view path, void* buffer, size_t count);
// True only when every byte reached the file, including the final flush. The options are
// Open's.
bool WriteBytesToFile(const void* data, size_t count, core::string_view path, int options = kFileOptionNone);
