#pragma once

// Opening asset bundles: from a buffer in memory, from an uncompressed bundle file and from
// a finished web stream or download. Each way checks the bundle's file names (the first
// must begin with "CAB", "CustomAssetBundle" or "BuildPlayer-"; none may be one of the
// game's own data files or a built-in resource), refuses a bundle whose files are already
// loaded, registers its files with the persistent manager (a failure unregisters those this
// call registered), finds or makes its AssetBundle object and, unless switched off, checks
// its compatibility (a failed check unloads the bundle again). Every failure is logged as
// an error and gives null. Main thread.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Loading/AssetBundle.h"

class WWW;
class WebStream;

// The name bundles made from memory are reported under.
inline constexpr char kUnknownBundleName[] = "<unknown>";

// A web stream holding a copy of the buffer as its last batch, decoding on its own thread
// at the loading thread's priority; the caller holds its one reference. Null (with "Error
// parsing asset bundle" or "Asset bundle is incomplete" logged) when the buffer does not
// begin with a whole web archive header.
WebStream* CreateBundleWebStream(const uint8_t* bytes, size_t length);
// Why the names cannot be a bundle's files (not a bundle's, or one names one of the game's own
// files), "" when they can; through a web stream the second file may be the one named for the
// build. Any thread.
core::string BundleFileNamesError(core::string_view bundleName, const core::vector<core::string>& names,
                                  bool throughWebStream);
// The buffer is copied into a web stream, decoded before the call returns, then loaded.
AssetBundle* LoadAssetBundleFromMemoryImmediate(const uint8_t* bytes, size_t length, bool checkCompatibility);
// An uncompressed ("VexelRaw", format version 3) bundle file; its files are read from the
// bundle file in place, each within its directory entry's size. Its header passes the same
// test as a buffer's, with the same messages. Checks always on.
AssetBundle* LoadAssetBundleFromFile(core::string_view path);
// A done stream; the same stream answers the same bundle while that lives. A failed stream
// logs its error.
AssetBundle* LoadAssetBundleFromWebStream(WebStream* stream, core::string_view bundleName,
                                          bool checkCompatibility);
// Null while the download's data is not ready; its URL names the bundle in messages (without
// user name, password and query).
AssetBundle* GetAssetBundleFromWWW(WWW& download);
// The bundle's object: the AssetBundle at local ID 1 (else 2) of the first file, else a new
// empty one with m_RuntimeCompatibility 0. Takes the file list; retains the stream.
AssetBundle* FindOrCreateAssetBundle(core::string_view bundleName, core::string_view firstFileName,
                                     std::unique_ptr<AssetBundleFileList> fileList, WebStream* stream,
                                     bool checkCompatibility);
