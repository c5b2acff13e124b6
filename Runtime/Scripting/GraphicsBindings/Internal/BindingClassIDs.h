#pragma once

// The engine classes the graphics bindings convert wrappers to, declared once for the
// family (a second declaration in another file of the target would be a redefinition).

#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Mono/ScriptingBindings.h"

template <> struct ScriptingNativeClassID<Texture> : ScriptingNativeClassIDValue<ClassID::Texture>
{
};
template <> struct ScriptingNativeClassID<Shader> : ScriptingNativeClassIDValue<ClassID::Shader>
{
};
template <> struct ScriptingNativeClassID<Material> : ScriptingNativeClassIDValue<ClassID::Material>
{
};
