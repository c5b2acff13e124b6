#pragma once

// The well-known folders of the script API, derived from the folders the platform layer
// supplies.

#include "Runtime/Core/Utilities/CoreString.h"

// <application folder>/Data: the player's serialized data.
core::string GetDataPath();
// <data path>/Raw: files shipped as they are.
core::string GetStreamingAssetsPath();
// The documents folder, created when missing; "" when it is unknown or cannot be created.
core::string GetPersistentDataPath();
// The caches folder, likewise.
core::string GetTemporaryCachePath();
