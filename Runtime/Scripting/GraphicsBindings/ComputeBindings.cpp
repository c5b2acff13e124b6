// VexelEngine.ComputeShader and VexelEngine.ComputeBuffer: kernel parameters, bindings and
// dispatch on a compute shader asset, and the script-made device buffers the kernels use. A
// managed buffer is no engine object: its one field, right after the object header, holds
// the native buffer.

#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Graphics/Shaders/Assets/ComputeBuffer.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingLayout.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/ComputeBufferOfScript.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/ShaderPropertyNames.h"

namespace
{
constexpr auto kComputeShaderOf = &ScriptingObjectOfClassOrRaise<ComputeShader>;

ComputeBuffer*& NativeComputeBufferField(ScriptingObjectPtr self)
{
    return *reinterpret_cast<ComputeBuffer**>(reinterpret_cast<char*>(self) +
                                              g_ScriptingLayout.objectHeaderSize);
}

// The native buffer, or null for a null managed buffer or one without it.
ComputeBuffer* ComputeBufferOrNull(ScriptingObjectPtr self)
{
    return self != nullptr ? NativeComputeBufferField(self) : nullptr;
}
} // namespace

ComputeBuffer* FindScriptComputeBuffer(ScriptingObjectPtr buffer)
{
    return ComputeBufferOrNull(buffer);
}

ComputeBuffer& ScriptComputeBufferOrRaise(ScriptingObjectPtr buffer)
{
    ComputeBuffer* native = ComputeBufferOrNull(buffer);
    if (native == nullptr)
        RaiseNullReferenceException("GetRef");
    return *native;
}

namespace
{

ComputeBuffer& ComputeBufferOf(ScriptingObjectPtr self)
{
    return ScriptComputeBufferOrRaise(self);
}

// The bytes of a script array of `elementSize`-byte elements; null for a null array.
void* ScriptArrayBytes(ScriptingArrayPtr array, size_t& byteCount, int32_t elementSize)
{
    byteCount = 0;
    if (array == nullptr || elementSize <= 0)
        return nullptr;
    byteCount = GetScriptingArrayLength(array) * static_cast<size_t>(elementSize);
    return ScriptingArrayElementAddress(array, 0, static_cast<size_t>(elementSize));
}

template <typename T> void SetComputeValue(ScriptingObjectPtr self, ScriptingStringPtr name, T value)
{
    ComputeShader& shader = *kComputeShaderOf(self);
    shader.SetValueParam(ScriptingStringToPropertyID(name), sizeof(T), &value);
}

// Writes 4 bytes per element of a float or int array; a null array writes nothing.
void SetComputeArray(ScriptingObjectPtr self, ScriptingStringPtr name, ScriptingArrayPtr values)
{
    ComputeShader& shader = *kComputeShaderOf(self);
    const size_t count = values != nullptr ? GetScriptingArrayLength(values) : 0;
    if (count == 0 || count > static_cast<size_t>(INT32_MAX / 4))
        return;
    shader.SetValueParam(ScriptingStringToPropertyID(name), static_cast<int32_t>(count * 4),
                         ScriptingArrayElementAddress(values, 0, 4));
}

void SetKernelBuffer(ScriptingObjectPtr self, int32_t kernel, ScriptingStringPtr name,
                     ScriptingObjectPtr buffer)
{
    ComputeShader& shader = *kComputeShaderOf(self);
    const ComputeBufferID handle = ComputeBufferOf(buffer).GetHandle();
    shader.SetBufferParam(kernel, ScriptingStringToPropertyID(name), handle);
}

void SetKernelTexture(ScriptingObjectPtr self, int32_t kernel, ScriptingStringPtr name,
                      ScriptingObjectPtr texture)
{
    ComputeShader& shader = *kComputeShaderOf(self);
    const TextureID id = ScriptingObjectOfClassOrRaise<Texture>(texture)->GetTextureID();
    shader.SetTextureParam(kernel, ScriptingStringToPropertyID(name), id);
}

// A buffer without elements or stride gets no native buffer: every later call raises "GetRef".
void InitComputeBuffer(ScriptingObjectPtr self, int32_t count, int32_t stride, int32_t type)
{
    if (self != nullptr && count > 0 && stride > 0)
        NativeComputeBufferField(self) =
            VEXEL_NEW(ComputeBuffer, kMemShader, count, stride, static_cast<uint32_t>(type));
}

// The managed side clears its field afterwards.
void DestroyComputeBuffer(ScriptingObjectPtr self)
{
    if (ComputeBuffer* buffer = ComputeBufferOrNull(self))
        VEXEL_DELETE(buffer, kMemShader);
}

void SetBufferData(ScriptingObjectPtr self, ScriptingArrayPtr data, int32_t elementSize)
{
    ComputeBuffer& buffer = ComputeBufferOf(self);
    size_t byteCount = 0;
    const void* bytes = ScriptArrayBytes(data, byteCount, elementSize);
    buffer.SetData(bytes, byteCount);
}

void GetBufferData(ScriptingObjectPtr self, ScriptingArrayPtr data, int32_t elementSize)
{
    ComputeBuffer& buffer = ComputeBufferOf(self);
    size_t byteCount = 0;
    void* bytes = ScriptArrayBytes(data, byteCount, elementSize);
    buffer.GetData(bytes, byteCount);
}

const ScriptingClassCalls kComputeShader("VexelEngine.ComputeShader");
const ScriptingClassCalls kComputeBuffer("VexelEngine.ComputeBuffer");

const ScriptingInternalCall kComputeCalls[] = {
    kComputeShader.Call("FindKernel",
                        [](ScriptingObjectPtr self, ScriptingStringPtr name)
                        {
                            const ComputeShader& shader = *kComputeShaderOf(self);
                            return shader.FindKernel(ScriptingStringToPropertyID(name));
                        }),
    kComputeShader.Call("SetFloat", &SetComputeValue<float>),
    kComputeShader.Call("SetInt", &SetComputeValue<int32_t>),
    kComputeShader.Call("INTERNAL_CALL_SetVector",
                        [](ScriptingObjectPtr self, ScriptingStringPtr name, const Vector4f& value)
                        {
                            ComputeShader& shader = *kComputeShaderOf(self);
                            shader.SetValueParam(ScriptingStringToPropertyID(name), sizeof(value),
                                                 value.GetPtr());
                        }),
    kComputeShader.Call("Internal_SetFloats", &SetComputeArray),
    kComputeShader.Call("Internal_SetInts", &SetComputeArray),
    kComputeShader.Call("SetTexture", &SetKernelTexture),
    kComputeShader.Call("SetBuffer", &SetKernelBuffer),
    kComputeShader.Call("Dispatch", [](ScriptingObjectPtr self, int32_t kernel, int32_t x, int32_t y,
                                       int32_t z) { kComputeShaderOf(self)->Dispatch(kernel, x, y, z); }),
    kComputeBuffer.Call("InitBuffer", &InitComputeBuffer),
    kComputeBuffer.Call("DestroyBuffer", &DestroyComputeBuffer),
    kComputeBuffer.Call("get_count",
                        [](ScriptingObjectPtr self) { return ComputeBufferOf(self).GetCount(); }),
    kComputeBuffer.Call("get_stride",
                        [](ScriptingObjectPtr self) { return ComputeBufferOf(self).GetStride(); }),
    kComputeBuffer.Call("InternalSetData", &SetBufferData),
    kComputeBuffer.Call("InternalGetData", &GetBufferData),
    kComputeBuffer.Call(
        "CopyCount", [](ScriptingObjectPtr source, ScriptingObjectPtr destination, int32_t offset)
        { ComputeBuffer::CopyCount(ComputeBufferOrNull(source), ComputeBufferOrNull(destination), offset); }),
};
} // namespace

void AddComputeInternalCalls()
{
    AddScriptingInternalCalls(kComputeCalls);
}
