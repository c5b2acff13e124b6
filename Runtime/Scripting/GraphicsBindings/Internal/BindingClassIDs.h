#pragma once

// The engine classes the graphics bindings convert wrappers to.

#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Graphics/Shaders/Assets/ComputeShader.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Mono/ScriptingBindings.h"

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

// The sprite family's classes: the sprite and its renderer.
#include "Runtime/Graphics/Meshes/SpriteRenderer.h"
#include "Runtime/Graphics/Textures/Sprite.h"

// The texture kinds besides the 2D texture.
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Graphics/Textures/SparseTexture.h"
#include "Runtime/Graphics/Textures/Texture3D.h"

// The camera, its target texture and the light.
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/Light.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"

// The text mesh and its font.
#include "Runtime/Graphics/Fonts/Font.h"
#include "Runtime/Graphics/Fonts/TextMesh.h"

// The skinned mesh renderer and the bones it names.
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Graphics/Meshes/SkinnedMeshRenderer.h"

// The line renderer.
#include "Runtime/Graphics/Meshes/LineRenderer.h"

// The trail renderer.
#include "Runtime/Graphics/Meshes/TrailRenderer.h"

// The baked light probes.
#include "Runtime/Graphics/Camera/LightProbes.h"

// The occlusion area and portal.
#include "Runtime/Graphics/Camera/OcclusionArea.h"
#include "Runtime/Graphics/Camera/OcclusionPortal.h"

// The procedural material and its generated textures.
#include "Runtime/Graphics/Textures/Substance/ProceduralMaterial.h"
#include "Runtime/Graphics/Textures/Substance/ProceduralTexture.h"

// The projector, the camera's own skybox and the lens flare with its flare asset.
#include "Runtime/Graphics/Camera/Flare.h"
#include "Runtime/Graphics/Camera/Projector.h"
#include "Runtime/Graphics/Camera/Skybox.h"
