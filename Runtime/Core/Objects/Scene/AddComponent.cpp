#include "Runtime/Core/Objects/Scene/AddComponent.h"

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Utilities/Format.h"

Component* AddComponentUnchecked(GameObject& gameObject, int32_t classID, core::string* error)
{
    Object* object = IsDerivedFromClassID(classID, ClassID::Component)
                         ? CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault)
                         : nullptr;
    if (object == nullptr)
    {
        if (error != nullptr)
            *error = Format("Can't add component because the component '%s' can't be produced.",
                            ClassIDToString(classID));
        return nullptr;
    }
    Component& component = static_cast<Component&>(*object);
    component.Reset();
    gameObject.AddComponentInternal(component);
    component.Reset();
    component.ResetWithScripts();
    component.PostLoad(kPostLoadCreatedAtRunTime);
    return &component;
}
