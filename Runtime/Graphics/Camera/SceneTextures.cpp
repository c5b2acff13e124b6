#include "Runtime/Graphics/Camera/Internal/SceneTextures.h"

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Graphics/Textures/Texture.h"

Texture* ResolveSceneTexture(int32_t instanceID)
{
    Object* object = instanceID != 0 ? InstanceIDToObject(instanceID) : nullptr;
    return object != nullptr && IsDerivedFromClassID(object->GetClassID(), ClassID::Texture)
               ? static_cast<Texture*>(object)
               : nullptr;
}
