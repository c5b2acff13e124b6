/*
 * Holds the record of a build and answers level and class-hash lookups from it. Transfer moves the
 * fields in their stored order; PostLoad must follow, since it derives the level file names and
 * sorts the hashes that the lookups search. The free functions at the end fetch the instance from
 * the manager context.
 */
#include "Runtime/Player/BuildSettings.h"

#include <algorithm>

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Utilities/Format.h"

namespace
{
constexpr const char* kMainDataFileName = "mainData";

char ToLowerAscii(char c)
{
    // Bytes outside A to Z, including those of multibyte characters, pass unchanged and so must
    // match exactly.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringAsciiCase(core::string_view a, core::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ToLowerAscii(a[i]) != ToLowerAscii(b[i]))
            return false;
    return true;
}
} // namespace

template <class TransferFunction> void BuildSettings::ClassHash::Transfer(TransferFunction& transfer)
{
    // The names "first" and "second" give each entry the stored shape of a pair, in line with the
    // "map" type string used for the whole array.
    transfer.Transfer(classID, "first");
    transfer.Transfer(hash, "second");
}

IMPLEMENT_OBJECT_SERIALIZE(BuildSettings)

template <class TransferFunction> void BuildSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Levels, "levels");
    // Fourteen bytes, aligned once after the last.
    transfer.Transfer(hasRenderTexture, "hasRenderTexture");
    // The call order is the stored layout, so the seventh reserved byte is transferred further
    // down, between the shadow switches and the batching switch. Reordering these calls would put
    // stored bytes into the wrong fields.
    for (int i = 0; i < 6; ++i)
        transfer.Transfer(m_ReservedBytes[i], "reserved");
    transfer.Transfer(hasShadows, "hasShadows");
    transfer.Transfer(hasSoftShadows, "hasSoftShadows");
    transfer.Transfer(hasLocalLightShadows, "hasLocalLightShadows");
    transfer.Transfer(m_ReservedBytes[6], "reserved");
    transfer.Transfer(enableDynamicBatching, "enableDynamicBatching");
    transfer.Transfer(isDebugBuild, "isDebugBuild");
    transfer.Transfer(usesOnMouseEvents, "usesOnMouseEvents");
    transfer.Align();
    transfer.Transfer(m_Version, "m_Version");
    transfer.Transfer(m_AuthToken, "m_AuthToken");
    transfer.TransferWithTypeString(m_RuntimeClassHashes, "runtimeClassHashes", "map", kNoMetaFlags);
}

BuildSettings::BuildSettings(MemoryLabel label)
    : GlobalGameManager(label), m_RuntimeClassHashes(kMemDefault), m_Version(kDefaultVersion)
{
}

void BuildSettings::PostLoad(int32_t mode)
{
    GlobalGameManager::PostLoad(mode);
    // Names are appended below, so a repeated load would otherwise add a second set.
    m_LevelFileNames.clear();
    if (m_Levels.empty())
    {
        // The placeholder keeps the level count equal to the number of file names.
        m_Levels.emplace_back();
        m_LevelFileNames.emplace_back(kMainDataFileName);
    }
    else
    {
        // Level 0 lives in the main data file, so the numbers lag by one: three levels give
        // "mainData", "level0" and "level1".
        for (size_t i = 0; i < m_Levels.size(); ++i)
            m_LevelFileNames.push_back(i == 0 ? core::string(kMainDataFileName)
                                              : Format("level%d", static_cast<int>(i - 1)));
    }
    // Stored data need not be sorted; the lookup bisects.
    std::stable_sort(m_RuntimeClassHashes.begin(), m_RuntimeClassHashes.end(),
                     [](const ClassHash& a, const ClassHash& b) { return a.classID < b.classID; });
}

core::string BuildSettings::GetLevelPathName(int32_t index) const
{
    // The bound is the derived list, which is empty before PostLoad, so until then no index has a
    // name.
    if (index < 0 || static_cast<size_t>(index) >= m_LevelFileNames.size())
        return core::string();
    return m_LevelFileNames[static_cast<size_t>(index)];
}

core::string BuildSettings::GetLevelName(int32_t index) const
{
    if (index < 0 || index >= GetLevelCount())
        return core::string();
    return DeletePathNameExtension(GetLastPathNameComponent(m_Levels[static_cast<size_t>(index)]));
}

int32_t BuildSettings::GetLevelIndex(core::string_view name) const
{
    // Names drop the folder, so two scenes in different folders can share one; the earlier in
    // build order wins.
    for (int32_t i = 0; i < GetLevelCount(); ++i)
        if (EqualsIgnoringAsciiCase(GetLevelName(i), name))
            return i;
    return -1;
}

uint32_t BuildSettings::GetRuntimeClassHash(int32_t classID) const
{
    const ClassHash* found =
        std::lower_bound(m_RuntimeClassHashes.begin(), m_RuntimeClassHashes.end(), classID,
                         [](const ClassHash& entry, int32_t id) { return entry.classID < id; });
    // The search stops at the first ID not below classID, which may be the end or a larger ID.
    // With IDs 1, 4 and 20, looking for 5 stops at 20 and gives 0. Among duplicates the first
    // stored one answers, because the sort is stable.
    return found != m_RuntimeClassHashes.end() && found->classID == classID ? found->hash : 0;
}

BuildSettings* TryGetBuildSettings()
{
    return static_cast<BuildSettings*>(GetManagerPtrFromContext(kBuildSettingsIndex));
}

BuildSettings& GetBuildSettings()
{
    BuildSettings* settings = TryGetBuildSettings();
    // Code that can run before the settings are read calls TryGetBuildSettings and tests for null
    // instead.
    VexelAssert(settings != nullptr);
    return *settings;
}
