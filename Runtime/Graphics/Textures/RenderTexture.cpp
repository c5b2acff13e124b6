#include "Runtime/Graphics/Textures/RenderTexture.h"

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"

RenderTexture* ResolveRenderTexture(int32_t instanceID)
{
    Object* object = InstanceIDToObject(instanceID);
    if (object == nullptr || !IsDerivedFromClassID(object->GetClassID(), RenderTexture::kClassID))
        return nullptr;
    return static_cast<RenderTexture*>(object);
}
