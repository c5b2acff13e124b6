#pragma once

// The engine classes the graphics bindings convert wrappers to, declared once for the
// family (a second declaration in another file of the target would be a redefinition).

#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Graphics/Shaders/Assets/ComputeShader.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Mono/ScriptingBindings.h"

template <> struct ScriptingNativeClassID<Texture> : ScriptingNativeClassIDValue<ClassID::Texture>
{
};
template <> struct ScriptingNativeClassID<Texture2D> : ScriptingNativeClassIDValue<ClassID::Texture2D>
{
};
template <> struct ScriptingNativeClassID<Shader> : ScriptingNativeClassIDValue<ClassID::Shader>
{
};
template <> struct ScriptingNativeClassID<Material> : ScriptingNativeClassIDValue<ClassID::Material>
{
};
template <> struct ScriptingNativeClassID<ComputeShader> : ScriptingNativeClassIDValue<ClassID::ComputeShader>
{
};

// The engine object of class T (or derived) behind the wrapper; raises the empty
// NullReferenceException otherwise. Unlike the bridge's conversion it tests the class of an
// object reached through the cached pointer too, so a wrapper of another class handed to a
// call (by reflection or an unchecked cast) never reaches a member of T. An object of
// class T itself, the usual case, is accepted without the derivation table.
template <class T> T* ScriptingObjectOfClassOrRaise(ScriptingObjectPtr wrapper)
{
    Object* object = ScriptingObjectToNative<Object>(wrapper);
    if (object == nullptr)
        RaiseNullExceptionForObject(wrapper);
    const int32_t classID = object->GetClassIDFromFlags();
    if (classID != ScriptingNativeClassID<T>::value &&
        !IsDerivedFromClassID(classID, ScriptingNativeClassID<T>::value))
        RaiseNullExceptionForObject(wrapper);
    return static_cast<T*>(object);
}

// The mesh family's classes (the mesh, its filter and the renderer base) follow.
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshFilter.h"
#include "Runtime/Graphics/Meshes/Renderer.h"

template <> struct ScriptingNativeClassID<Mesh> : ScriptingNativeClassIDValue<ClassID::Mesh>
{
};
template <> struct ScriptingNativeClassID<MeshFilter> : ScriptingNativeClassIDValue<ClassID::MeshFilter>
{
};
template <> struct ScriptingNativeClassID<Renderer> : ScriptingNativeClassIDValue<ClassID::Renderer>
{
};

// The sprite family's classes: the sprite and its renderer.
#include "Runtime/Graphics/Meshes/SpriteRenderer.h"
#include "Runtime/Graphics/Textures/Sprite.h"

template <> struct ScriptingNativeClassID<Sprite> : ScriptingNativeClassIDValue<ClassID::Sprite>
{
};
template <>
struct ScriptingNativeClassID<SpriteRenderer> : ScriptingNativeClassIDValue<ClassID::SpriteRenderer>
{
};

// The texture kinds besides the 2D texture.
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Graphics/Textures/SparseTexture.h"
#include "Runtime/Graphics/Textures/Texture3D.h"

template <> struct ScriptingNativeClassID<Cubemap> : ScriptingNativeClassIDValue<ClassID::Cubemap>
{
};
template <> struct ScriptingNativeClassID<Texture3D> : ScriptingNativeClassIDValue<ClassID::Texture3D>
{
};
template <> struct ScriptingNativeClassID<SparseTexture> : ScriptingNativeClassIDValue<ClassID::SparseTexture>
{
};

// The camera, its target texture and the light.
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/Light.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"

template <> struct ScriptingNativeClassID<Camera> : ScriptingNativeClassIDValue<ClassID::Camera>
{
};
template <> struct ScriptingNativeClassID<RenderTexture> : ScriptingNativeClassIDValue<ClassID::RenderTexture>
{
};
template <> struct ScriptingNativeClassID<Light> : ScriptingNativeClassIDValue<ClassID::Light>
{
};

// The text mesh and its font.
#include "Runtime/Graphics/Fonts/Font.h"
#include "Runtime/Graphics/Fonts/TextMesh.h"

template <> struct ScriptingNativeClassID<Font> : ScriptingNativeClassIDValue<ClassID::Font>
{
};
template <> struct ScriptingNativeClassID<TextMesh> : ScriptingNativeClassIDValue<ClassID::TextMesh>
{
};

// The skinned mesh renderer and the bones it names.
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Graphics/Meshes/SkinnedMeshRenderer.h"

template <> struct ScriptingNativeClassID<Transform> : ScriptingNativeClassIDValue<ClassID::Transform>
{
};
template <>
struct ScriptingNativeClassID<SkinnedMeshRenderer> : ScriptingNativeClassIDValue<ClassID::SkinnedMeshRenderer>
{
};

// The line renderer.
#include "Runtime/Graphics/Meshes/LineRenderer.h"

template <> struct ScriptingNativeClassID<LineRenderer> : ScriptingNativeClassIDValue<ClassID::LineRenderer>
{
};

// The trail renderer.
#include "Runtime/Graphics/Meshes/TrailRenderer.h"

template <> struct ScriptingNativeClassID<TrailRenderer> : ScriptingNativeClassIDValue<ClassID::TrailRenderer>
{
};

// The baked light probes.
#include "Runtime/Graphics/Camera/LightProbes.h"

template <> struct ScriptingNativeClassID<LightProbes> : ScriptingNativeClassIDValue<ClassID::LightProbes>
{
};

// The occlusion area and portal.
#include "Runtime/Graphics/Camera/OcclusionArea.h"
#include "Runtime/Graphics/Camera/OcclusionPortal.h"

template <> struct ScriptingNativeClassID<OcclusionArea> : ScriptingNativeClassIDValue<ClassID::OcclusionArea>
{
};
template <>
struct ScriptingNativeClassID<OcclusionPortal> : ScriptingNativeClassIDValue<ClassID::OcclusionPortal>
{
};

// The procedural material and its generated textures.
#include "Runtime/Graphics/Textures/Substance/ProceduralMaterial.h"
#include "Runtime/Graphics/Textures/Substance/ProceduralTexture.h"

template <>
struct ScriptingNativeClassID<ProceduralMaterial> : ScriptingNativeClassIDValue<ClassID::ProceduralMaterial>
{
};
template <>
struct ScriptingNativeClassID<ProceduralTexture> : ScriptingNativeClassIDValue<ClassID::ProceduralTexture>
{
};

// The projector, the camera's own skybox and the lens flare with its flare asset.
#include "Runtime/Graphics/Camera/Flare.h"
#include "Runtime/Graphics/Camera/Projector.h"
#include "Runtime/Graphics/Camera/Skybox.h"

template <> struct ScriptingNativeClassID<Projector> : ScriptingNativeClassIDValue<ClassID::Projector>
{
};
template <> struct ScriptingNativeClassID<Skybox> : ScriptingNativeClassIDValue<ClassID::Skybox>
{
};
template <> struct ScriptingNativeClassID<Flare> : ScriptingNativeClassIDValue<ClassID::Flare>
{
};
template <> struct ScriptingNativeClassID<LensFlare> : ScriptingNativeClassIDValue<ClassID::LensFlare>
{
};
