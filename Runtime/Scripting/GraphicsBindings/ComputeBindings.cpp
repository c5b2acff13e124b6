// VexelEngine.ComputeShader and VexelEngine.ComputeBuffer: kernel parameters, bindings and
// dispatch on a compute shader asset, and the script-made device buffers the kernels use. A
// managed buffer is no engine object: its one field, right after the object header, holds
// the native buffer.
//
// The GL context is the main thread's, so a buffer is released there: Dispose releases it
// at once, while a finalizer (on the runtime's finalizer thread) only hands the buffer over;
// the main thread releases what was handed over at its next buffer call and once per frame.

#include <mutex>

#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Graphics/Shaders/Assets/ComputeBuffer.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingLayout.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Player/DelayedCallManager.h"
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

// Buffers whose managed objects were finalized, waiting for the main thread. The finalizer
// thread only appends.
std::mutex g_FinalizedMutex;
dynamic_array<ComputeBuffer*>& FinalizedBuffers() // guarded by g_FinalizedMutex
{
    static dynamic_array<ComputeBuffer*> buffers(kMemShader);
    return buffers;
}
// Main thread: releases the buffers handed over since the last call.
void ReleaseFinalizedComputeBuffers()
{
    // The same label as the list, which the swap hands it.
    dynamic_array<ComputeBuffer*> released(kMemShader);
    {
        std::lock_guard<std::mutex> lock(g_FinalizedMutex);
        if (FinalizedBuffers().empty())
            return;
        released.swap(FinalizedBuffers());
    }
    for (ComputeBuffer* buffer : released)
        VEXEL_DELETE(buffer, kMemShader);
}

// Main thread: whether the per-frame release is queued with the delayed-call manager.
bool g_FrameReleaseQueued = false;

void EnsureFrameReleaseQueued()
{
    if (g_FrameReleaseQueued)
        return;
    DelayedCallManager* manager = FindDelayedCallManager();
    if (manager == nullptr)
        return;
    // Once per frame after input, for no object; its cleanup runs when the manager clears.
    g_FrameReleaseQueued = manager->CallDelayed(
        [](Object*, void*) { ReleaseFinalizedComputeBuffers(); }, 0, 0.0f, &g_FrameReleaseQueued, -1.0f,
        [](void* flag) { *static_cast<bool*>(flag) = false; },
        DelayedCallManager::kRunStartupFrame | DelayedCallManager::kWaitForNextFrame);
}

// A buffer without elements or stride gets no native buffer: every later call raises "GetRef".
void InitComputeBuffer(ScriptingObjectPtr self, int32_t count, int32_t stride, int32_t type)
{
    ReleaseFinalizedComputeBuffers();
    EnsureFrameReleaseQueued();
    if (self != nullptr && count > 0 && stride > 0)
        NativeComputeBufferField(self) =
            VEXEL_NEW(ComputeBuffer, kMemShader, count, stride, static_cast<uint32_t>(type));
}

// The managed side clears its field afterwards; the field is cleared here first, so the
// buffer is handed over or released once.
void DestroyComputeBuffer(ScriptingObjectPtr self)
{
    ComputeBuffer* buffer = ComputeBufferOrNull(self);
    if (buffer == nullptr)
        return;
    NativeComputeBufferField(self) = nullptr;
    if (!Thread::IsMainThread())
    {
        std::lock_guard<std::mutex> lock(g_FinalizedMutex);
        FinalizedBuffers().push_back(buffer);
        return;
    }
    ReleaseFinalizedComputeBuffers();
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
