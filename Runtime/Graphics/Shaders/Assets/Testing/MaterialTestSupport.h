#pragma once

// The colour space and property names of the material and property-block tests.

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Player/GraphicsStateHooks.h"
#include "Runtime/Player/PlayerSettings.h"

// Player settings in linear space on a device that can render it, for one test.
class LinearProject
{
public:
    LinearProject()
    {
        m_Hooks.Entries().supportsLinearRendering = [] { return true; };
        m_Settings = static_cast<PlayerSettings*>(
            CreateObjectOfClass(ClassID::PlayerSettings, 0, kMemDefault, kCreateObjectDefault));
        m_Settings->m_ActiveColorSpace = 1;
        SetManagerPtrInContext(kPlayerSettingsIndex, m_Settings);
    }
    ~LinearProject()
    {
        SetManagerPtrInContext(kPlayerSettingsIndex, nullptr);
        DeleteObject(m_Settings);
    }
    PlayerSettings& Settings() { return *m_Settings; }

private:
    ScopedHookOverride<GraphicsStateHooks> m_Hooks;
    PlayerSettings* m_Settings = nullptr;
};

inline FastPropertyName Name(const char* text)
{
    FastPropertyName name;
    name.Init(text);
    return name;
}
