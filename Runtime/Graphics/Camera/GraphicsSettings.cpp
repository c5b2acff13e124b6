/*
 * Serialises the list of always included shaders and fetches the settings object from the manager
 * context, asserting that it exists before the unchecked cast.
 */
#include "Runtime/Graphics/Camera/GraphicsSettings.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"

IMPLEMENT_OBJECT_SERIALIZE(GraphicsSettings)

template <class TransferFunction> void GraphicsSettings::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_AlwaysIncludedShaders);
}

GraphicsSettings& GetGraphicsSettings()
{
    Object* manager = GetManagerPtrFromContext(kGraphicsSettingsIndex);
    VexelAssert(manager != nullptr);
    return *static_cast<GraphicsSettings*>(manager);
}
