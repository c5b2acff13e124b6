/*
 * Points the persistent manager at a folder's resources file, registers the built-in table over
 * it, and then fetches shaders from that table and hands them to the script mapper. The file has
 * to be opened before the shaders are asked for. Two names are in play for a shader: its file name
 * finds it in the table, its "Hidden/" name goes to the mapper.
 */
#include "Runtime/Graphics/Camera/Testing/PrePassResources.h"

#include <string>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
// Passed as a plain function pointer, so it reaches the persistent manager through the global
// accessor, and that manager must exist whenever this is called.
int32_t InstanceIDInResourceFile(const core::string& path, int32_t localID)
{
    return GetPersistentManager().PathAndLocalIDToInstanceID(path.c_str(), localID);
}

// By file name in the table and the name the mapper knows.
constexpr const char* kPrePassShaders[][2] = {
    {"Internal-PrePassLighting.shader", "Hidden/Internal-PrePassLighting"},
    {"Internal-PrePassCollectShadows.shader", "Hidden/Internal-PrePassCollectShadows"},
    {"Internal-CombineDepthNormals.shader", "Hidden/Internal-CombineDepthNormals"},
    {"Camera-DepthTexture.shader", "Hidden/Camera-DepthTexture"},
    {"Camera-DepthNormalTexture.shader", "Hidden/Camera-DepthNormalTexture"},
    {"Shadow-ScreenBlur.shader", "Hidden/Shadow-ScreenBlur"},
    {"Shadow-ScreenBlurRotated.shader", "Hidden/Shadow-ScreenBlurRotated"},
    // A deferred camera draws into a texture of its own, which this copies to the screen.
    {"Internal-BlitCopy.shader", "Hidden/BlitCopy"},
};
} // namespace

void OpenBuiltinResourcesFile(const char* folder)
{
    CreatePathNamePersistentManager();
    // The remap comes before the registration, so that paths resolved from then on lead to the
    // given folder.
    GetPersistentManager().SetPathRemap("library/vexel default resources",
                                        (std::string(folder) + "/vexel default resources").c_str());
    GetBuiltinResourceTable().RegisterResources(&InstanceIDInResourceFile);
}

std::string AddPrePassBuiltinShaders(ScriptMapper& mapper, std::vector<Object*>& loaded)
{
    for (const auto& [file, name] : kPrePassShaders)
    {
        auto* shader = static_cast<Shader*>(
            InstanceIDToObject(GetBuiltinResourceTable().GetResourceInstanceID(ClassID::Shader, file)));
        if (shader == nullptr)
            return std::string("the built-in shader ") + file + " is missing";
        // Appended before the support check, so the caller also receives a shader that then fails
        // it. On an error, shaders handled earlier stay in `loaded` and in the mapper.
        loaded.push_back(shader);
        if (!shader->IsSupported())
            return std::string("the built-in shader ") + name + " cannot run";
        mapper.GetShaders().Add(shader->GetInstanceID(), name);
    }
    return std::string();
}
