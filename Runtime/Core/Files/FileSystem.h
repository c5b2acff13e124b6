#pragma once

// Existence tests, directories, deletion, renaming and the in-use test. Paths are resolved
// with MakeAbsolutePath unless a function says otherwise.

#include "Runtime/Core/Utilities/CoreString.h"

// An existing regular file (links followed).
bool IsFileCreated(core::string_view path);
// An existing directory (links followed).
bool IsDirectoryCreated(core::string_view path);

// False when a file is in the way; true when the directory exists or was made (0755).
bool CreateDirectory(core::string_view path);
// Creates the missing folders of the path from the top down.
bool CreateDirectoryRecursive(core::string_view path);

// Names that listings leave out: empty, hidden (leading "."), "cvs" in any case, editor
// backups (trailing "~") and ".tmp" files in any case.
bool IsIgnoredFileName(core::string_view name);
// Adds path/entry for every entry that is not ignored. False when the directory cannot be
// opened.
bool ListDirectory(core::string_view path, core::set<core::string>* out);

// Deletes a file, or a directory with everything in it. Links are removed, never followed.
// True when everything was deleted.
bool DeleteFileOrDirectory(core::string_view path);
// The C library's rename, with both paths used as given.
bool MoveFileOrDirectory(core::string_view from, core::string_view to);

// True when another holder has an exclusive lock on the file (or on a file inside the
// directory), or when a file cannot be opened at all.
bool IsFileOrDirectoryInUse(core::string_view path);
