#pragma once

// What is done with an open asset bundle: loading an asset's preload range ahead of it
// (on the loading thread or at once) and unloading the bundle's files, with or without the
// objects loaded from them. Main thread.

#include "Runtime/Core/Utilities/CoreString.h"

class AssetBundle;
class PreloadManagerOperation;

// The name's first entry (the main asset for an empty name): a finished operation when the
// name is unknown, the asset is already live or its range is empty; otherwise a queued
// preload (mode 3) of its range. The result holds the creator's reference.
PreloadManagerOperation* PreloadBundleAssetAsync(AssetBundle& bundle, core::string_view name);
// The same selection; loads the range on the calling thread when the asset is not live.
void PreloadBundleAsset(AssetBundle& bundle, core::string_view name);

// Holds the loading thread idle throughout. Takes the names of the bundle's files (from its
// archive or its file list; "Resource file has already been unloaded." when it has none,
// and nothing else happens); destroys their loaded objects with unloadAllLoadedObjects, else
// leaves them alive and tied to no file; deletes the bundle; closes the files.
void UnloadAssetBundle(AssetBundle& bundle, bool unloadAllLoadedObjects);
// Destroys the live objects of the file and forgets its instance IDs.
void UnloadObjectsOfPath(core::string_view path);
