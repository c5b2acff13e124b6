#pragma once

// The global manager that describes the build the player runs: the levels in build order
// and their data-file names, a few build-wide switches and the class-layout hashes recorded
// at build time. Read from "mainData" with the other global managers; until then the
// manager context holds none. Main thread.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Managers/GameManager.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Serialize/ObjectTransfer.h"

class BuildSettings : public GlobalGameManager
{
public:
    // One recorded class-layout hash; stored as a "map" of "pair"s sorted by class ID.
    struct ClassHash
    {
        DECLARE_SERIALIZE(pair)
        int32_t classID = 0;
        uint32_t hash = 0;
    };
    using Levels = core::vector<core::string>;
    using ClassHashes = dynamic_array<ClassHash>;

    static constexpr const char* kDefaultVersion = "1.6.0";

    explicit BuildSettings(MemoryLabel label);

    DECLARE_OBJECT_SERIALIZE(BuildSettings)
    int32_t GetClassID() const override { return ClassID::BuildSettings; }
    // Derives the level file names ("mainData", "level0", "level1", ...); with no levels,
    // one level "mainData" whose scene path is empty.
    void PostLoad(int32_t mode) override;

    // The level's data-file name; "" for an index outside the levels.
    core::string GetLevelPathName(int32_t index) const;
    // The last path component of the level's scene path without its extension; "" outside.
    core::string GetLevelName(int32_t index) const;
    // The first level whose scene name equals name ignoring ASCII case; -1 when none.
    int32_t GetLevelIndex(core::string_view name) const;
    // The recorded hash, or 0 for a class that is not listed.
    uint32_t GetRuntimeClassHash(int32_t classID) const;
    int32_t GetLevelCount() const { return static_cast<int32_t>(m_Levels.size()); }

    const Levels& GetLevels() const { return m_Levels; }
    const Levels& GetLevelFileNames() const { return m_LevelFileNames; }
    const ClassHashes& GetRuntimeClassHashes() const { return m_RuntimeClassHashes; }
    const core::string& GetVersion() const { return m_Version; }
    const core::string& GetAuthToken() const { return m_AuthToken; }

    bool hasRenderTexture = true;
    bool enableDynamicBatching = true;
    bool hasShadows = true;
    bool hasSoftShadows = true;
    bool hasLocalLightShadows = true;
    bool isDebugBuild = true;
    bool usesOnMouseEvents = true;

private:
    Levels m_Levels;
    Levels m_LevelFileNames;
    // Sorted by class ID once read, for the binary search.
    ClassHashes m_RuntimeClassHashes;
    core::string m_AuthToken;
    core::string m_Version;
    // Stored with the record and carried through; the player gives them no meaning.
    uint8_t m_ReservedBytes[7] = {};
};

// The manager at manager-context index 10; it must exist.
BuildSettings& GetBuildSettings();
// The same, or null while no build settings were read.
BuildSettings* TryGetBuildSettings();
