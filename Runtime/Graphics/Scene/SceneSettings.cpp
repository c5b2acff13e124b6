/*
 * Passes the level's occlusion bytes to the occlusion kit on reading, asks the kit for them again
 * on writing, and owns the loaded data in between. The renderer scene is told to rebind after a
 * load and before its data goes away.
 */
#include "Runtime/Graphics/Scene/SceneSettings.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Graphics/Scene/OcclusionKit.h"
#include "Runtime/Graphics/Scene/RendererScene.h"

IMPLEMENT_OBJECT_SERIALIZE(SceneSettings)

SceneSettings::~SceneSettings()
{
    RendererScene* scene = GetRendererScene();
    // RequestOcclusionRebuild drops the scene's binding at once, so it has to run before the
    // release; otherwise the scene would be left pointing at released data.
    if (scene != nullptr && scene->GetOcclusionData() == m_OcclusionData)
        scene->RequestOcclusionRebuild();
    ReleaseOcclusionData();
}

void SceneSettings::PostLoad(int32_t mode)
{
    LevelGameManager::PostLoad(mode);
    if (RendererScene* scene = GetRendererScene())
        scene->RequestOcclusionRebuild();
}

void SceneSettings::WriteOcclusionBytes(dynamic_array<uint8_t>& bytes) const
{
    if (m_OcclusionData == nullptr)
        return;
    const IOcclusionKit& kit = GetOcclusionKit();
    bytes.resize_uninitialized(kit.GetByteSize(*m_OcclusionData));
    kit.GetBytes(*m_OcclusionData, bytes.data());
}

void SceneSettings::SetOcclusionBytes(const dynamic_array<uint8_t>& bytes)
{
    ReleaseOcclusionData();
    if (bytes.empty())
        return;
    IOcclusionKit& kit = GetOcclusionKit();
    m_OcclusionData = kit.LoadData(bytes.data(), bytes.size());
    // The null test must come first, since GetStatus takes a reference. Data refused by its status
    // still has to be released, and afterwards the settings count as having none.
    if (m_OcclusionData == nullptr || kit.GetStatus(*m_OcclusionData) != 0)
    {
        WarningString("Loading deprecated Occlusion Culling is not supported. Please rebake the occlusion "
                      "culling data.");
        ReleaseOcclusionData();
    }
}

void SceneSettings::ReleaseOcclusionData()
{
    if (m_OcclusionData != nullptr)
        GetOcclusionKit().ReleaseData(m_OcclusionData);
    m_OcclusionData = nullptr;
}

SceneSettings* TryGetSceneSettings()
{
    return static_cast<SceneSettings*>(GetManagerPtrFromContext(kSceneSettingsIndex));
}
