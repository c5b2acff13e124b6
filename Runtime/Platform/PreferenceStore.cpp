/*
 * Keeps preferences in memory as typed entries and saves them as a text file with a header line
 * and one line per entry. The constructor loads the file through ParseEntries, getters and setters
 * work on memory alone, and Sync writes FormatEntries' text to a temporary file that then replaces
 * the real one. Two members steer saving: a dirty flag, set by changes, and a file state, which
 * remembers whether the file on disk may be replaced, must first be moved aside, or must be left
 * alone.
 */
#include "Runtime/Platform/PreferenceStore.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/Core/Utilities/Format.h"

namespace
{
constexpr core::string_view kHeaderName = "VexelPreferences ";
constexpr core::string_view kHeader = "VexelPreferences 1";
// Kept-aside names tried after the plain one, before a save gives up.
constexpr int kMaximumKeptAsideNames = 100;
// A larger file is not a preference file of this engine.
constexpr int64_t kMaximumFileSize = 64 * 1024 * 1024;

// Main thread.
PreferenceStore* g_InstalledStore = nullptr;
// Created by the first GetPreferenceStore call that finds no installed store.
FilePreferenceStore* g_DefaultStore = nullptr;

// Bytes that would break a line's fields (controls, space, '%', DEL) become "%XX".
void AppendEscaped(core::string& out, core::string_view text)
{
    static const char kHex[] = "0123456789ABCDEF";
    for (char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes above 0x7f pass unchanged, so UTF-8 text stays readable in the file. Escaping '%'
        // itself is what makes the text reversible.
        if (byte <= 0x20 || byte == '%' || byte == 0x7f)
        {
            out.push_back('%');
            // The high half comes first: a space, 0x20, becomes "%20".
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 15]);
        }
        else
            out.push_back(c);
    }
}

// The digit's value, or -1 for any other character. Lower case is accepted too, although
// AppendEscaped writes upper case.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Reverses AppendEscaped. On false, out holds the part decoded so far and must not be used.
bool Unescape(core::string_view text, core::string& out)
{
    out.clear();
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '%')
        {
            out.push_back(text[i]);
            continue;
        }
        // A '%' needs two characters after it: in "ab%4" the '%' is at 2 and only 2 characters
        // remain, so the text is refused before reading past its end.
        if (text.size() - i < 3)
            return false;
        const int high = HexDigit(text[i + 1]);
        const int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0)
            return false;
        // "%2F" gives 2 * 16 + 15 = 47, the character '/'.
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return true;
}

bool EqualsIgnoringCase(core::string_view a, core::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  // tolower is undefined for negative values, which a
                                                  // plain char above 0x7f may be; hence the casts.
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

// The first line as a header is compared: without trailing white space (an editor's or a
// copy's) and in any letter case.
core::string_view HeaderPart(core::string_view line)
{
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    return line;
}

bool IsHeader(core::string_view line)
{
    return EqualsIgnoringCase(HeaderPart(line), kHeader);
}

// The header of a later version of the format: the name and a decimal number above 1
// without leading zeros.
bool IsNewerHeader(core::string_view line)
{
    line = HeaderPart(line);
    // substr shortens the piece when the line is shorter than the name, and the size comparison
    // then fails, so the second substr below starts within the line.
    if (!EqualsIgnoringCase(line.substr(0, kHeaderName.size()), kHeaderName))
        return false;
    const core::string_view version = line.substr(kHeaderName.size());
    // "VexelPreferences 2" and "VexelPreferences 10" are newer; "1" is the current version, and
    // "02" or "2x" is not taken for a version at all.
    return !version.empty() && version[0] != '0' && version != "1" &&
           std::all_of(version.begin(), version.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "<type> <key> <value>"; the key and a string value escaped.
bool ParseLine(core::string_view line, core::string& key, FilePreferenceStore::Entry& entry)
{
    if (line.size() < 3 || line[1] != ' ')
        return false;
    // The key starts at 2 and ends at the next space, which is unambiguous because spaces inside a
    // key are escaped. With the key "volume" the space is at 8, the key is 6 characters long and
    // the value starts at 9.
    const size_t keyEnd = line.find(' ', 2);
    if (keyEnd == core::string_view::npos || keyEnd == 2 || !Unescape(line.substr(2, keyEnd - 2), key))
        return false;
    const core::string_view value = line.substr(keyEnd + 1);
    const char* first = value.data();
    const char* last = value.data() + value.size();
    switch (line[0])
    {
    case FilePreferenceStore::Entry::kInt:
    {
        entry.type = FilePreferenceStore::Entry::kInt;
        const std::from_chars_result result = std::from_chars(first, last, entry.intValue);
        // The number must fill the whole value: "12x" stops before last and is refused, and a
        // number too large for the type comes back as an error code.
        return !value.empty() && result.ec == std::errc() && result.ptr == last;
    }
    case FilePreferenceStore::Entry::kFloat:
    {
        entry.type = FilePreferenceStore::Entry::kFloat;
        const std::from_chars_result result = std::from_chars(first, last, entry.floatValue);
        return !value.empty() && result.ec == std::errc() && result.ptr == last;
    }
    case FilePreferenceStore::Entry::kString:
        entry.type = FilePreferenceStore::Entry::kString;
        // An empty string is a valid value here, unlike for the numbers.
        return Unescape(value, entry.stringValue);
    default:
        return false;
    }
}

// Writes all bytes to a new file at path and flushes them to disk. Blocking calls retry on
// EINTR.
bool WriteDurably(const core::string& path, const core::string& text, core::string& failure)
{
    // O_TRUNC lets a leftover file of the same name be reused from the start.
    int fd;
    do
        fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
    {
        failure = strerror(errno);
        return false;
    }
    size_t done = 0;
    bool ok = true;
    while (done < text.size())
    {
        const ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            ok = false;
            break;
        }
        // write may take fewer bytes than it was given, so the loop goes on from the first
        // unwritten one.
        done += static_cast<size_t>(written);
    }
    // Repeats only while fsync is interrupted; with any other error ok turns false, the loop ends
    // and errno is still there for the message below.
    while (ok && fsync(fd) != 0)
        ok = errno == EINTR;
    if (!ok)
        failure = strerror(errno);
    // close is not retried: after EINTR the descriptor is already released on Linux.
    if (close(fd) != 0 && ok)
    {
        failure = strerror(errno);
        ok = false;
    }
    return ok;
}

// Flushes the folder itself, so that a rename inside it also survives a power loss. It is a best
// effort: errors are not reported, as the new file is already in place.
void SyncFolder(const core::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    while (fsync(fd) != 0 && errno == EINTR)
    {
    }
    close(fd);
}
} // namespace

// The pointer is kept without taking ownership, so the store must stay alive while installed. Null
// brings back the default file store.
void SetPreferenceStore(PreferenceStore* store)
{
    g_InstalledStore = store;
}

PreferenceStore& GetPreferenceStore()
{
    if (g_InstalledStore != nullptr)
        return *g_InstalledStore;
    if (g_DefaultStore == nullptr)
        g_DefaultStore = VEXEL_NEW(FilePreferenceStore, kMemDefault, GetDocumentsFolderPath());
    return *g_DefaultStore;
}

FilePreferenceStore::FilePreferenceStore(core::string_view folder)
    : m_FolderPath(folder), m_FilePath(AppendPathName(folder, kFileName))
{
    // No folder or no file is the normal first start: the store is empty and nothing is logged.
    if (folder.empty() || !IsFileCreated(m_FilePath))
        return;
    const int64_t length = GetFileLength(m_FilePath);
    core::string text;
    if (length < 0 || length > kMaximumFileSize || !ReadFileToString(&text, m_FilePath, kMaximumFileSize))
    {
        ErrorString(Format("Could not read the preferences file '%s'.", m_FilePath.c_str()));
        // Makes the next save move the file aside instead of replacing it.
        m_FileState = kFileUnreadable;
        return;
    }
    core::string error;
    switch (ParseEntries(text, m_Entries, error))
    {
    case kParsed:
        break;
    // Entries from lines that could be read are already in m_Entries and stay usable; only the
    // file counts as unreadable.
    case kDamaged:
        ErrorString(Format("The preferences file '%s' is damaged: %s", m_FilePath.c_str(), error.c_str()));
        m_FileState = kFileUnreadable;
        break;
    case kNewerVersion:
        ErrorString(Format("The preferences file '%s' was written by a newer version; it is left as it is "
                           "and no preferences are saved.",
                           m_FilePath.c_str()));
        // Sync refuses to save for as long as this store exists. Setters still work, but only in
        // memory.
        m_FileState = kFileNewer;
        break;
    }
}

// The counterpart of ParseEntries: what is written here has to be readable there, so a change to
// the line format must be made in both, and calls for a new version number in the header.
core::string FilePreferenceStore::FormatEntries(const Entries& entries)
{
    core::string text(kHeader);
    text.push_back('\n');
    for (const auto& [key, entry] : entries)
    {
        text.push_back(static_cast<char>(entry.type));
        text.push_back(' ');
        AppendEscaped(text, key);
        text.push_back(' ');
        // Large enough for any 32-bit int (at most 11 characters) and any float in its shortest
        // form, so the result's error code needs no check.
        char number[32];
        switch (entry.type)
        {
        case Entry::kInt:
            text.append(number, std::to_chars(number, number + sizeof(number), entry.intValue).ptr);
            break;
        case Entry::kFloat:
            // The shortest text that reads back as the same float.
            text.append(number, std::to_chars(number, number + sizeof(number), entry.floatValue).ptr);
            break;
        case Entry::kString:
            AppendEscaped(text, entry.stringValue);
            break;
        }
        text.push_back('\n');
    }
    return text;
}

// Adds to entries as it goes and does not clear them first. A bad line does not stop the reading,
// so that one damaged line costs one preference and not the whole file; only a newer header ends
// it at once.
FilePreferenceStore::ParseResult FilePreferenceStore::ParseEntries(core::string_view text, Entries& entries,
                                                                   core::string& error)
{
    size_t lineStart = 0;
    int lineNumber = 0;
    bool ok = true;
    while (lineStart < text.size())
    {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == core::string_view::npos)
            lineEnd = text.size();
        core::string_view line = text.substr(lineStart, lineEnd - lineStart);
        // Steps over the newline. For a last line without one this lands past the end of the text,
        // which ends the loop.
        lineStart = lineEnd + 1;
        ++lineNumber;
        // A written line never holds a raw carriage return (it is escaped), so one at the end
        // is a CRLF line end.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (lineNumber == 1)
        {
            if (IsNewerHeader(line))
            {
                error = "it was written by a newer version";
                return kNewerVersion;
            }
            if (IsHeader(line))
                continue;
            // The header is damaged or gone: what the lines hold, the first included, is read
            // as the body's rules allow, and the file is still kept aside at the next save.
            error = "it does not start with the preferences header";
            ok = false;
        }
        core::string key;
        Entry entry;
        // A key that occurs twice keeps the value of its later line.
        if (ParseLine(line, key, entry))
            entries[key] = entry;
        else if (ok)
        {
            // Only the first problem is reported, so a bad header is not hidden by the unreadable
            // lines after it.
            error = Format("line %d cannot be read", lineNumber);
            ok = false;
        }
    }
    // No line was counted, so the text has no bytes at all.
    if (lineNumber == 0)
    {
        error = "it is empty";
        return kDamaged;
    }
    return ok ? kParsed : kDamaged;
}

// Finds or creates the key's entry, empties it and hands it to the setter to fill in. The store
// becomes dirty even when the setter writes the value that was there before.
FilePreferenceStore::Entry& FilePreferenceStore::Store(core::string_view key, Entry::Type type)
{
    m_Dirty = true;
    Entry& entry = m_Entries[core::string(key)];
    // Clears the old contents, so an entry that changes from string to int does not keep the old
    // text.
    entry = Entry();
    entry.type = type;
    return entry;
}

// Returns false and leaves value untouched when the key is absent or holds another type; callers
// can therefore preset it with their default. Nothing is converted: a stored float is not found as
// an int.
bool FilePreferenceStore::GetInt(core::string_view key, int32_t& value) const
{
    const Entries::const_iterator found = m_Entries.find(core::string(key));
    if (found == m_Entries.end() || found->second.type != Entry::kInt)
        return false;
    value = found->second.intValue;
    return true;
}

bool FilePreferenceStore::GetFloat(core::string_view key, float& value) const
{
    const Entries::const_iterator found = m_Entries.find(core::string(key));
    if (found == m_Entries.end() || found->second.type != Entry::kFloat)
        return false;
    value = found->second.floatValue;
    return true;
}

bool FilePreferenceStore::GetString(core::string_view key, core::string& value) const
{
    const Entries::const_iterator found = m_Entries.find(core::string(key));
    if (found == m_Entries.end() || found->second.type != Entry::kString)
        return false;
    value = found->second.stringValue;
    return true;
}

void FilePreferenceStore::SetInt(core::string_view key, int32_t value)
{
    Store(key, Entry::kInt).intValue = value;
}

void FilePreferenceStore::SetFloat(core::string_view key, float value)
{
    Store(key, Entry::kFloat).floatValue = value;
}

void FilePreferenceStore::SetString(core::string_view key, core::string_view value)
{
    Store(key, Entry::kString).stringValue.assign(value);
}

// Looks at the key alone, so it can be true where GetInt returns false because the entry has
// another type.
bool FilePreferenceStore::HasKey(core::string_view key) const
{
    return m_Entries.find(core::string(key)) != m_Entries.end();
}

void FilePreferenceStore::DeleteKey(core::string_view key)
{
    // Deleting an absent key changes nothing and so causes no save.
    if (m_Entries.erase(core::string(key)) > 0)
        m_Dirty = true;
}

void FilePreferenceStore::DeleteAll()
{
    // Checked before clearing, as afterwards there would be no telling whether anything was
    // removed.
    if (!m_Entries.empty())
        m_Dirty = true;
    m_Entries.clear();
}

// Moves the file to a free name by linking it there and then removing the old name, because rename
// would silently replace an earlier kept file. The names tried are the plain suffix, then ".2" up
// to ".100". True means the original path is free for a new file.
bool FilePreferenceStore::KeepUnreadableFile(core::string& failure)
{
    for (int attempt = 1; attempt <= kMaximumKeptAsideNames; ++attempt)
    {
        const core::string keptPath = attempt == 1
                                          ? Format("%s%s", m_FilePath.c_str(), kUnreadableSuffix)
                                          : Format("%s%s.%d", m_FilePath.c_str(), kUnreadableSuffix, attempt);
        // A hard link never replaces what has the name already.
        if (link(m_FilePath.c_str(), keptPath.c_str()) != 0)
        {
            if (errno == EEXIST)
                continue;
            // Gone since it was read: there is nothing left to keep.
            if (errno == ENOENT)
                return true;
            failure = Format("the unreadable file cannot be kept: %s", strerror(errno));
            return false;
        }
        if (unlink(m_FilePath.c_str()) != 0)
        {
            failure = Format("the unreadable file cannot be kept: %s", strerror(errno));
            // Takes the new link back, so that a failed attempt does not use up a name and leave
            // the file under two.
            unlink(keptPath.c_str());
            return false;
        }
        ErrorString(Format("The preferences file '%s' could not be read; it was kept as '%s'.",
                           m_FilePath.c_str(), keptPath.c_str()));
        return true;
    }
    failure = "the unreadable file cannot be kept: every kept-aside name is taken";
    return false;
}

// Saves in steps that run only if the ones before succeeded; the first failure supplies the
// message. The real file is replaced by a single rename at the end, so a crash on the way leaves
// either the old file or the new one, not a half-written one.
bool FilePreferenceStore::Sync()
{
    // Without changes nothing is touched, so even an unreadable file stays where it is until there
    // is something to save.
    if (!m_Dirty)
        return true;
    core::string failure;
    // Lies beside the real file, because rename works only within one file system. The process id
    // keeps two running processes from writing to the same temporary file.
    const core::string temporaryPath = Format("%s.%d.tmp", m_FilePath.c_str(), static_cast<int>(getpid()));
    bool ok = !m_FolderPath.empty();
    if (!ok)
        failure = "there is no preferences folder";
    if (ok && m_FileState == kFileNewer)
    {
        failure = "the file was written by a newer version";
        ok = false;
    }
    if (ok && m_FileState == kFileUnreadable)
    {
        ok = KeepUnreadableFile(failure);
        // The old file has been moved, so a retry after a later failure must not try to keep it
        // again.
        if (ok)
            m_FileState = kFileRead;
    }
    if (ok && !IsDirectoryCreated(m_FolderPath) && !CreateDirectoryRecursive(m_FolderPath))
    {
        failure = "the folder cannot be created";
        ok = false;
    }
    if (ok)
        ok = WriteDurably(temporaryPath, FormatEntries(m_Entries), failure);
    // Must follow the flush in WriteDurably; otherwise the new name could reach the disk before
    // the contents.
    if (ok && rename(temporaryPath.c_str(), m_FilePath.c_str()) != 0)
    {
        failure = strerror(errno);
        ok = false;
    }
    if (!ok)
    {
        // Also runs when the temporary file was not created; the call then fails harmlessly and
        // its result is ignored.
        unlink(temporaryPath.c_str());
        ErrorString(
            Format("Could not save the preferences to '%s': %s", m_FilePath.c_str(), failure.c_str()));
        return false;
    }
    SyncFolder(m_FolderPath);
    // Cleared only after success, so the next Sync tries a failed save again.
    m_Dirty = false;
    return true;
}
