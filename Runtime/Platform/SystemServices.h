#pragma once

// The platform's small services for the portable engine: the application's folders, the
// backup exclusion of files, the processor and the operating system, and the device's
// actions. The language, the reachability and the screen's sleep have their own headers;
// the processor count, the memory size and the clock are the core's platform services.
// Main thread.

#include <cstdint>
#include <utility>

#include "Runtime/Core/Utilities/CoreString.h"

// The directory kinds GetSearchPathFolder answers.
enum SearchPathFolder : int32_t
{
    kSearchPathLibrary = 5,
    kSearchPathDocuments = 9,
    kSearchPathCaches = 13,
};

// The application bundle's folder: the platform services' bundle path, read once by them.
core::string GetApplicationContentsPath();
// The user's folder of that kind (the platform services' Documents, Library and
// Library/Caches); "" for other kinds.
core::string GetSearchPathFolder(int32_t kind);

// The extended attribute that keeps a file or folder out of backups: "user.com.apple.MobileBackup"
// with the one byte 1. Failures are ignored (some file systems refuse user attributes).
constexpr const char* kNoBackupAttribute = "user.com.apple.MobileBackup";
void SetNoBackupAttribute(const char* path);
void ResetNoBackupAttribute(const char* path);

// Request headers as the platform's requests take them: name and value pairs in order.
using HeaderDictionary = core::vector<std::pair<core::string, core::string>>;
// One entry per pair of the map, in the map's order (names byte-wise ascending).
HeaderDictionary HeaderMapToDictionary(const core::map<core::string, core::string>& map);

// The processor architecture's name (uname), "UNKNOWN" when the query fails.
core::string GetProcessorType();
// The device's system name and version, "<name> <version>".
core::string GetOperatingSystem();
// Whether the device's model is an "iPhone" (also whether it can vibrate).
bool IsIPhone();
// The device has no vibration motor here: each call logs "Vibrate" and is counted.
void Vibrate();
// How many times Vibrate was called in this process.
int32_t GetVibrateCount();
