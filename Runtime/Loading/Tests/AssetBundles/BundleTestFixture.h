/*
 * Gives each bundle test its own path-name persistent manager and takes everything down in a fixed
 * order: opened bundles, the preload manager, the objects left over, and last the persistent
 * manager. The static helpers build an archive in memory, open it with or without the checks, and
 * turn a file's local ID into an instance ID that IsLive can look up without loading anything.
 */
#pragma once

// A persistent manager and the stand-in scripting answers around each bundle test; every
// bundle still loaded and every object read from a file goes at the end.

#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Loading/AssetBundle.h"
#include "Runtime/Loading/AssetBundleLoading.h"
#include "Runtime/Loading/AssetBundleOperations.h"
#include "Runtime/Loading/Testing/LoadingTestClasses.h"
#include "Runtime/Loading/Testing/PreloadFrames.h"
#include "Runtime/Loading/Testing/TestBundles.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PreloadManager.h"

class BundleTest : public testing::Test
{
protected:
    ScopedHookOverride<AssetBundleScriptingHooks> m_ScriptingHooks{TestBundleScriptingHooks()};
    // No player build: every class hash answers 0 unless a test sets one.
    ScopedHookOverride<AssetBundleBuildHooks> m_BuildHooks;

    void SetUp() override { CreatePathNamePersistentManager(); }

    void TearDown() override
    {
        // The bundles are collected before the first is unloaded, because unloading destroys
        // objects and must not happen during the search.
        dynamic_array<Object*> bundles(kMemTempAlloc);
        FindAllDerivedObjects(ClassID::AssetBundle, &bundles, false);
        for (Object* bundle : bundles)
        {
            AssetBundle& loaded = static_cast<AssetBundle&>(*bundle);
            // A bundle with neither a web stream nor a file list has nothing open behind it, so it
            // is left for the loop below, which deletes bundles whatever their ID.
            if (loaded.GetWebStream() != nullptr || loaded.GetFileList() != nullptr)
                UnloadAssetBundle(loaded, true);
        }
        DestroyPreloadManager();
        ClearTestScriptHashes();
        dynamic_array<Object*> live(kMemTempAlloc);
        FindAllDerivedObjects(ClassID::Object, &live, false);
        for (Object* object : live)
        {
            // Non-persistent objects with an ID of 0 or less survive unless they are bundles, so a
            // test that creates such objects must delete them itself.
            if (object->IsPersistent() || object->GetInstanceID() > 0 ||
                IsDerivedFromClassID(object->GetClassID(), ClassID::AssetBundle))
                DeleteObject(object);
        }
        DestroyPersistentManager();
    }

    static dynamic_array<uint8_t> Archive(const char* fileName = "CAB-test", bool compressed = true,
                                          const TestBundleSettings& settings = {})
    {
        return TestBundleArchive(fileName, compressed, settings).Write();
    }

    static AssetBundle* FromMemory(const dynamic_array<uint8_t>& archive, bool checks = true)
    {
        return LoadAssetBundleFromMemoryImmediate(archive.data(), archive.size(), checks);
    }

    static int32_t ID(const char* file, int32_t localID)
    {
        return GetPersistentManager().PathAndLocalIDToInstanceID(file, localID);
    }
    static bool IsLive(int32_t instanceID) { return FindObjectInInstanceIDMap(instanceID) != nullptr; }
};
