#pragma once

// The platform's store of user preferences: integers, floats and strings under text keys,
// kept across launches. The engine reaches it through GetPreferenceStore; tests install a
// store of their own. Main thread.
//
// The Linux store (FilePreferenceStore) keeps every entry in memory and writes them all to
// one file in a folder (the Documents folder by default) when Sync is called: a temporary
// file is written and flushed to disk, then renamed over the old one, so a crash leaves
// either the old or the new file. Keys and string values are escaped inside that file and
// never name a file. The bytes of a file the store cannot read wholly are never lost: it is
// kept under a new name before the first save writes a new file, and a file of a newer
// format version is left as it is and never written over.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

class PreferenceStore
{
public:
    virtual ~PreferenceStore() = default;

    // Each getter answers false and leaves the value alone when the key holds nothing or a
    // value of another type.
    virtual bool GetInt(core::string_view key, int32_t& value) const = 0;
    virtual bool GetFloat(core::string_view key, float& value) const = 0;
    virtual bool GetString(core::string_view key, core::string& value) const = 0;
    // A setter replaces whatever the key held.
    virtual void SetInt(core::string_view key, int32_t value) = 0;
    virtual void SetFloat(core::string_view key, float value) = 0;
    virtual void SetString(core::string_view key, core::string_view value) = 0;
    virtual bool HasKey(core::string_view key) const = 0;
    virtual void DeleteKey(core::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Makes the changes last; false, with a logged error, when they could not be written.
    virtual bool Sync() = 0;
};

// Null reinstalls the default store: a FilePreferenceStore in the Documents folder, made
// (and read) on first use. An installed store must outlive its use.
void SetPreferenceStore(PreferenceStore* store);
PreferenceStore& GetPreferenceStore();

class FilePreferenceStore : public PreferenceStore
{
public:
    struct Entry
    {
        enum Type : char
        {
            kInt = 'i',
            kFloat = 'f',
            kString = 's',
        };
        Type type = kInt;
        int32_t intValue = 0;
        float floatValue = 0.0f;
        core::string stringValue;
    };
    using Entries = core::map<core::string, Entry>;

    static constexpr const char* kFileName = "PlayerPreferences";

    // A file kept aside is named kFileName + kUnreadableSuffix, with ".2", ".3" ... added
    // while that name is taken.
    static constexpr const char* kUnreadableSuffix = ".unreadable";

    // Reads folder/kFileName when it exists (lines may end in CRLF); a malformed file is
    // logged and its readable entries kept, a file of a newer version is logged and not read.
    explicit FilePreferenceStore(core::string_view folder);

    bool GetInt(core::string_view key, int32_t& value) const override;
    bool GetFloat(core::string_view key, float& value) const override;
    bool GetString(core::string_view key, core::string& value) const override;
    void SetInt(core::string_view key, int32_t value) override;
    void SetFloat(core::string_view key, float value) override;
    void SetString(core::string_view key, core::string_view value) override;
    bool HasKey(core::string_view key) const override;
    void DeleteKey(core::string_view key) override;
    void DeleteAll() override;
    // Writes the file when anything changed since the last successful write (the folder is
    // created first). A file that was not read wholly is first kept aside (logged); when
    // that fails, or the file is of a newer version, nothing is written. A failed write is
    // logged and kept pending for the next Sync.
    bool Sync() override;

    const core::string& GetFilePath() const { return m_FilePath; }
    const Entries& GetEntries() const { return m_Entries; }

    enum ParseResult
    {
        kParsed,
        // Some line could not be read (the error names the first); the entries that could
        // are stored.
        kDamaged,
        // The header names a later version of the format: nothing is read.
        kNewerVersion,
    };

    // The file's text for the entries, and the entries of a text. A line may end in "\r\n".
    static core::string FormatEntries(const Entries& entries);
    static ParseResult ParseEntries(core::string_view text, Entries& entries, core::string& error);

private:
    // What the store found in its file when it was made.
    enum FileState
    {
        // Read wholly, or there was none.
        kFileRead,
        // There and not read wholly: kept aside before the next write.
        kFileUnreadable,
        // Of a newer version: never written over.
        kFileNewer,
    };

    Entry& Store(core::string_view key, Entry::Type type);
    // Moves the unreadable file to the first free kept-aside name; false (and the reason)
    // when it stays where it is.
    bool KeepUnreadableFile(core::string& failure);

    core::string m_FolderPath;
    core::string m_FilePath;
    Entries m_Entries;
    bool m_Dirty = false;
    FileState m_FileState = kFileRead;
};
