#pragma once

// Path names as strings: "/" is the only separator. Relative paths are resolved against one
// process-wide base path, which start-up sets to the application's folder and shutdown
// clears.

#include <cstddef>

#include "Runtime/Core/Utilities/CoreString.h"

// Not empty and starting with "/".
bool IsAbsolutePath(core::string_view path);
// The path itself when absolute, else the base path joined with it. Every file function
// resolves its path this way unless it says otherwise.
core::string MakeAbsolutePath(core::string_view path);

// Written on the main thread only, at start-up and shutdown.
const core::string& GetBasePath();
void SetBasePath(core::string_view path);
void ClearBasePath();

// Joins two parts with exactly one "/" between them; an empty part gives the other.
core::string AppendPathName(core::string_view a, core::string_view b);
// path + "." + extension; the path alone when the extension is empty.
core::string AppendPathNameExtension(core::string_view path, core::string_view extension);
// The text after the last "." of the last component; "" when that component has none.
core::string GetPathNameExtension(core::string_view path);
// The path without its extension (from the last "." of the last component).
core::string DeletePathNameExtension(core::string_view path);
// The text before the last "/"; "" when there is none.
core::string DeleteLastPathNameComponent(core::string_view path);
// The text after the last "/"; the whole path when there is none.
core::string GetLastPathNameComponent(core::string_view path);
const char* GetLastPathNameComponentOfBuffer(const char* characters, size_t length);

// True when the path lies in the folder (or is the folder), comparing ASCII case-blind.
bool PathStartsWithFolder(core::string_view path, core::string_view folder);

// True when a name read from outside data can be used as one entry inside a folder: not
// empty, not "." or "..", and without "/" or NUL, so that appending it to the folder can
// never reach outside it.
bool IsSinglePathComponent(core::string_view name);
// True when a relative name read from outside data stays inside the folder it is appended
// to: not absolute, no backslash, and every "/"-separated component a single path component.
bool IsConfinedRelativePath(core::string_view name);
// True when a path lies below the folder and cannot leave it: the folder exactly as given
// (case counts, as on the file system), "/", then a confined relative path. With an empty
// folder, true for a confined relative path.
bool IsPathInsideFolder(core::string_view path, core::string_view folder);
