#include "Runtime/Core/Files/File.h"

#include <sys/stat.h>

#include <cerrno>
#include <iterator>
#include <memory>

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/Format.h"

namespace
{
constexpr const char* kModeStrings[] = {"rb", "wb", "r+b", "ab"};
constexpr int kOpenTries = 5;
constexpr double kOpenRetryDelay = 0.2;

bool IsValidMode(int mode)
{
    return mode >= 0 && mode < static_cast<int>(std::size(kModeStrings));
}

// Signals interrupt blocking calls (the script runtime suspends threads with them), so a
// transfer continues after EINTR. transfer(done) moves the bytes from offset done on.
template <typename Transfer> size_t TransferAll(FILE* stream, size_t count, Transfer transfer)
{
    size_t done = 0;
    while (done < count)
    {
        done += transfer(done);
        if (done == count || !ferror(stream) || errno != EINTR)
            break;
        clearerr(stream);
    }
    return done;
}

size_t ReadStream(FILE* stream, void* buffer, size_t count)
{
    char* bytes = static_cast<char*>(buffer);
    return TransferAll(stream, count,
                       [&](size_t done) { return fread(bytes + done, 1, count - done, stream); });
}

size_t WriteStream(FILE* stream, const void* data, size_t count)
{
    const char* bytes = static_cast<const char*>(data);
    return TransferAll(stream, count,
                       [&](size_t done) { return fwrite(bytes + done, 1, count - done, stream); });
}

struct StreamCloser
{
    void operator()(FILE* stream) const { fclose(stream); }
};
using ScopedStream = std::unique_ptr<FILE, StreamCloser>;

// The stream's length, leaving it at the start; -1 when it cannot be found.
int64_t StreamLength(FILE* stream)
{
    if (fseeko(stream, 0, SEEK_END) != 0)
        return -1;
    const int64_t length = ftello(stream);
    if (fseeko(stream, 0, SEEK_SET) != 0)
        return -1;
    return length;
}
} // namespace

File::~File()
{
    Close();
}

bool File::Open(core::string_view path, int mode, int options)
{
    Close();
    m_Path.assign(path);
    if (!IsValidMode(mode))
    {
        AssertString(Format("Invalid file open mode %d for ", mode) + m_Path);
        return false;
    }
    const int tries = (options & kFileOptionRetry) ? kOpenTries : 1;
    for (int attempt = 0; attempt < tries; ++attempt)
    {
        if (attempt > 0)
            Thread::Sleep(kOpenRetryDelay);
        m_Handle = OpenFileStream(m_Path, mode);
        if (m_Handle != nullptr)
        {
            m_Position = (mode == kFileModeAppend) ? ftello(m_Handle) : 0;
            return true;
        }
    }
    if (!(options & kFileOptionSilent))
        ErrorString(core::string("Failed to open file at path: ") + m_Path);
    return false;
}

bool File::SeekTo(int64_t position)
{
    if (m_Position >= 0 && position == m_Position)
        return true;
    if (fseeko(m_Handle, position, SEEK_SET) != 0)
        return false;
    m_Position = position;
    return true;
}

size_t File::Read(void* buffer, size_t count)
{
    if (m_Handle == nullptr)
    {
        ErrorString("Reading failed because the file was not opened");
        return 0;
    }
    clearerr(m_Handle);
    const size_t read = ReadStream(m_Handle, buffer, count);
    if (read < count && ferror(m_Handle))
    {
        // The stream moved by an unknown amount: the next positioned call must seek.
        m_Position = -1;
        return 0;
    }
    if (m_Position >= 0)
        m_Position += static_cast<int64_t>(read);
    return read;
}

size_t File::ReadAt(int64_t position, void* buffer, size_t count)
{
    if (m_Handle == nullptr)
    {
        ErrorString("Reading failed because the file was not opened");
        return 0;
    }
    if (!SeekTo(position))
        return 0;
    return Read(buffer, count);
}

bool File::Write(const void* data, size_t count)
{
    if (m_Handle == nullptr)
    {
        ErrorString("Writing failed because the file was not opened");
        return false;
    }
    if (WriteStream(m_Handle, data, count) != count)
    {
        m_Position = -1;
        return false;
    }
    if (m_Position >= 0)
        m_Position += static_cast<int64_t>(count);
    return true;
}

bool File::WriteAt(int64_t position, const void* data, size_t count)
{
    if (m_Handle == nullptr)
    {
        ErrorString("Writing failed because the file was not opened");
        return false;
    }
    if (!SeekTo(position))
        return false;
    return Write(data, count);
}

bool File::Close()
{
    bool closed = true;
    if (m_Handle != nullptr)
    {
        // Closing flushes what is still buffered; a full disk shows up only here.
        if (fclose(m_Handle) != 0)
        {
            ErrorString(core::string("Closing file ") + m_Path);
            closed = false;
        }
        m_Handle = nullptr;
    }
    m_Path.clear();
    return closed;
}

FILE* OpenFileStream(core::string_view path, int mode)
{
    if (!IsValidMode(mode))
        return nullptr;
    const core::string resolved = MakeAbsolutePath(path);
    FILE* stream;
    do
        stream = fopen(resolved.c_str(), kModeStrings[mode]);
    while (stream == nullptr && errno == EINTR);
    if (stream == nullptr)
        return nullptr;
    // Reading mode opens a directory too; its "length" is meaningless and reads fail.
    struct stat status;
    if (fstat(fileno(stream), &status) != 0 || S_ISDIR(status.st_mode))
    {
        fclose(stream);
        errno = EISDIR;
        return nullptr;
    }
    return stream;
}

int64_t GetFileLength(core::string_view path)
{
    const ScopedStream stream(OpenFileStream(path, kFileModeRead));
    if (!stream)
        return 0;
    const int64_t length = StreamLength(stream.get());
    return length < 0 ? 0 : length;
}

bool ReadFileToString(core::string* out, core::string_view path, int64_t maximumSize)
{
    ScopedStream stream(OpenFileStream(path, kFileModeRead));
    if (!stream)
        return false;
    const core::string pathText(path);
    // A device or a pipe has no length to size the buffer by, and may never end.
    struct stat status;
    if (fstat(fileno(stream.get()), &status) != 0 || !S_ISREG(status.st_mode))
    {
        ErrorString(Format("'%s' is not a regular file", pathText.c_str()));
        return false;
    }
    const int64_t length = StreamLength(stream.get());
    if (length < 0)
        return false;
    if (length > maximumSize)
    {
        ErrorString(Format("'%s' is %lld bytes, more than the %lld it may have", pathText.c_str(),
                           static_cast<long long>(length), static_cast<long long>(maximumSize)));
        return false;
    }
    // The string's allocator gives null when memory runs out, and the string would write
    // through it: the block is asked for first, without the out-of-memory report.
    void* probe = VEXEL_MALLOC_NULL(kMemString, static_cast<size_t>(length) + 1);
    if (probe == nullptr)
    {
        ErrorString(Format("'%s' (%lld bytes) could not be read: out of memory", pathText.c_str(),
                           static_cast<long long>(length)));
        return false;
    }
    VEXEL_FREE(kMemString, probe);
    out->resize(static_cast<size_t>(length));
    const size_t read = ReadStream(stream.get(), out->data(), out->size());
    stream.reset();
    if (read < out->size())
    {
        out->clear();
        return false;
    }
    return true;
}

bool ReadFileExact(core::string_view path, void* buffer, size_t count)
{
    File file;
    if (!file.Open(path, kFileModeRead, kFileOptionSilent))
        return false;
    return file.Read(buffer, count) == count;
}

bool WriteBytesToFile(const void* data, size_t count, core::string_view path, int options)
{
    File file;
    if (!file.Open(path, kFileModeWrite, options))
        return false;
    const bool written = file.Write(data, count);
    const bool closed = file.Close();
    return written && closed;
}
