// VexelEngine.MaterialPropertyBlock: a script-owned list of per-draw property overrides. The
// managed object is no engine object: its one field, right after the object header, holds
// the native block its constructor made and its finalizer frees.

#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Graphics/Shaders/Assets/MaterialPropertyBlock.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingLayout.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/PropertyBlockOfScript.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/ScriptMatrix.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/ShaderPropertyNames.h"

namespace
{
MaterialPropertyBlock*& NativeBlockField(ScriptingObjectPtr self)
{
    return *reinterpret_cast<MaterialPropertyBlock**>(reinterpret_cast<char*>(self) +
                                                      g_ScriptingLayout.objectHeaderSize);
}

// The native block; a null managed object or one without a block raises.
MaterialPropertyBlock& BlockOf(ScriptingObjectPtr self)
{
    if (self == nullptr || NativeBlockField(self) == nullptr)
        RaiseNullReferenceException("GetRef");
    return *NativeBlockField(self);
}

void DestroyBlock(ScriptingObjectPtr self)
{
    if (self == nullptr || NativeBlockField(self) == nullptr)
        return;
    NativeBlockField(self)->Release();
    NativeBlockField(self) = nullptr;
}

// A block initialised again lets its earlier native block go first.
void InitBlock(ScriptingObjectPtr self)
{
    if (self == nullptr)
        return;
    DestroyBlock(self);
    NativeBlockField(self) = VEXEL_NEW(MaterialPropertyBlock, kMemShader);
}

// The texture is checked before the block: a bad texture is only logged, whatever the block.
void AddBlockTexture(ScriptingObjectPtr self, int32_t nameID, ScriptingObjectPtr value)
{
    Texture* texture = ScriptingObjectToNative<Texture>(value);
    if (texture == nullptr)
    {
        ErrorString("Invalid argument for AddTexture()");
        return;
    }
    BlockOf(self).AddTexture(PropertyIDFromScript(nameID), texture->GetDimension(), texture->GetTextureID());
}

ScriptMatrix GetBlockMatrix(ScriptingObjectPtr self, int32_t nameID)
{
    const float* values = BlockOf(self).GetMatrix(PropertyIDFromScript(nameID));
    ScriptMatrix matrix;
    std::memcpy(matrix.values, values != nullptr ? values : Matrix4x4f::identity.GetPtr(),
                sizeof(matrix.values));
    return matrix;
}

const ScriptingClassCalls kBlock("VexelEngine.MaterialPropertyBlock");

const ScriptingInternalCall kBlockCalls[] = {
    kBlock.Call("InitBlock", &InitBlock),
    kBlock.Call("DestroyBlock", &DestroyBlock),
    kBlock.Call("AddFloat", [](ScriptingObjectPtr self, int32_t nameID, float value)
                { BlockOf(self).AddFloat(PropertyIDFromScript(nameID), value); }),
    kBlock.Call("INTERNAL_CALL_AddVector", [](ScriptingObjectPtr self, int32_t nameID, const Vector4f& value)
                { BlockOf(self).AddVector(PropertyIDFromScript(nameID), value.GetPtr()); }),
    kBlock.Call("INTERNAL_CALL_AddMatrix",
                [](ScriptingObjectPtr self, int32_t nameID, const ScriptMatrix& value)
                { BlockOf(self).AddMatrix(PropertyIDFromScript(nameID), value.values); }),
    kBlock.Call("INTERNAL_CALL_AddColor", [](ScriptingObjectPtr self, int32_t nameID, const ColorRGBAf& value)
                { BlockOf(self).AddColor(PropertyIDFromScript(nameID), value); }),
    kBlock.Call("AddTexture", &AddBlockTexture),
    kBlock.Call("GetFloat",
                [](ScriptingObjectPtr self, int32_t nameID)
                {
                    const float* value = BlockOf(self).GetFloat(PropertyIDFromScript(nameID));
                    return value != nullptr ? *value : 0.0f;
                }),
    kBlock.Call("GetVector",
                [](ScriptingObjectPtr self, int32_t nameID)
                {
                    const float* values = BlockOf(self).GetVector(PropertyIDFromScript(nameID));
                    return values != nullptr ? Vector4f(values) : Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
                }),
    kBlock.Call("GetMatrix", &GetBlockMatrix),
    kBlock.Call("GetTexture",
                [](ScriptingObjectPtr self, int32_t nameID)
                {
                    const TextureID id = BlockOf(self).GetTexture(PropertyIDFromScript(nameID));
                    return Scripting::GetManagedWrapper(id != 0 ? Texture::FindTextureByID(id) : nullptr);
                }),
    kBlock.Call("Clear", [](ScriptingObjectPtr self) { BlockOf(self).Clear(); }),
};
} // namespace

void AddMaterialPropertyBlockInternalCalls()
{
    AddScriptingInternalCalls(kBlockCalls);
}

MaterialPropertyBlock* FindScriptPropertyBlock(ScriptingObjectPtr block)
{
    return block != nullptr ? NativeBlockField(block) : nullptr;
}
