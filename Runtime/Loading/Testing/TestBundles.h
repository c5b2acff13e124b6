#pragma once

// Asset bundles for the tests, the fuzz target and the benchmark, written by the project's
// serialized-file and web-archive writers, and stand-ins for the scripting runtime's
// answers: a test script type is a class ID, and an object is of it when its class derives
// from that class.
//
// The bundle's serialized file, by local ID:
//   1  the AssetBundle (or, with bundleLocalID 2, a texture here and the bundle at 2)
//   10 texture    11 material referring to 10
//   12 game object "hero", with 14 its Transform and 13 a ReferencingComponent
// Its container: "texture" (no preload), "material" (preloads the texture), "dup" twice
// (the texture, then the material), "hero" (preloads the hero, its component and its
// transform) and "Upper" (stored upper-case, never found). Preload table: 10, 12, 13, 14.
// Main asset: the material.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Loading/AssetBundle.h"
#include "Tools/WebArchiveWriter/WebArchiveWriter.h"

class SerializedFileWriter;

constexpr int32_t kTestBundleTextureID = 10;
constexpr int32_t kTestBundleMaterialID = 11;
constexpr int32_t kTestBundleHeroID = 12;
constexpr int32_t kTestBundleHeroComponentID = 13;
constexpr int32_t kTestBundleHeroTransformID = 14;

struct TestBundleSettings
{
    // False: the file holds no AssetBundle.
    bool withBundleObject = true;
    int32_t bundleLocalID = 1;
    uint32_t runtimeCompatibility = 1;
    std::vector<AssetBundleScriptInfo> scripts;
    std::vector<AssetBundleClassHash> classes;
};

// Adds a TestAsset of the class holding the references (stored as the writer's reference
// translation gives them).
void AddTestAsset(SerializedFileWriter& writer, int64_t pathID, int32_t classID,
                  const std::vector<int32_t>& references = {});

// The serialized file of a test bundle. Installs its own reference translation while it
// writes and puts the previous one back.
dynamic_array<uint8_t> WriteTestBundleFile(const TestBundleSettings& settings = {});
// An archive holding the file under the name.
WebArchiveWriter TestBundleArchive(core::string_view fileName, bool compressed,
                                   const TestBundleSettings& settings = {});

// The script type standing for the class.
ScriptTypeHandle TestScriptType(int32_t classID);
// The stand-in scripting answers: the script classes "loaded" are those given hashes here.
// Tests put them in with ScopedHookOverride.
AssetBundleScriptingHooks TestBundleScriptingHooks();
void SetTestScriptHash(const core::string& className, uint32_t hash);
void ClearTestScriptHashes();
