#pragma once

// The script API of the graphics classes. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"

class Camera;
class Material;
class MaterialPropertyBlock;
class Mesh;
class Texture;

// Adds the internal-call tables; the player runs it once at start-up, before the managed
// runtime starts.
void AddGraphicsScriptBindings();

// A mesh a script queued with Graphics.DrawMesh for the cameras of this frame. The mesh may
// be null; a null camera means every camera; the block, when there is one, is the script's
// and lives only as long as the call.
struct ScriptQueuedMeshDraw
{
    Matrix4x4f matrix;
    Mesh* mesh = nullptr;
    int32_t materialInstanceID = 0;
    int32_t layer = 0;
    bool castShadows = true;
    bool receiveShadows = true;
    int32_t subMeshIndex = 0;
    Camera* camera = nullptr;
    const MaterialPropertyBlock* properties = nullptr;
};

// A screen-space textured quad a script asked for with Graphics.DrawTexture: the screen
// rectangle in pixels, the part of the texture in texture coordinates, the borders in pixels,
// the tint and the material (null: the screen GUI's default).
struct ScriptTextureDraw
{
    Rectf screenRect;
    Texture* texture = nullptr;
    Rectf sourceRect;
    int32_t leftBorder = 0;
    int32_t rightBorder = 0;
    int32_t topBorder = 0;
    int32_t bottomBorder = 0;
    ColorRGBA32 color{};
    Material* material = nullptr;
};

// Who takes the queued mesh draws and the screen-space texture draws: the frame's
// intermediate renderers (installed by AddGraphicsScriptBindings) or a test; with no mesh
// handler the mesh draws are dropped. The texture draws go to DrawGUITexture unless a test
// takes them; null gives them back to it. The handlers are process-wide.
using ScriptQueuedMeshDrawHandler = void (*)(const ScriptQueuedMeshDraw& draw);
using ScriptTextureDrawHandler = void (*)(const ScriptTextureDraw& draw);
void SetScriptQueuedMeshDrawHandler(ScriptQueuedMeshDrawHandler handler);
void SetScriptTextureDrawHandler(ScriptTextureDrawHandler handler);
