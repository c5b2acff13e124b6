#pragma once

// What the textures' fuzz targets start alike: the scene runtime with the textures' row, the
// log quiet (every refused input logs), the null device current; and their texture objects.

#include <cstdarg>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"

class TextureFuzzRuntime
{
public:
    TextureFuzzRuntime()
    {
        static constexpr const EngineSubsystem* kRows[] = {&kTexturesSubsystem};
        StartSceneRuntime(kRows);
        SetLogPrintHook(&Quiet);
        SetGfxDevice(&m_Device);
    }

private:
    static int Quiet(int, const char*, va_list) { return 0; }

    NullGfxDevice m_Device;
};

template <class T = Object> T* NewFuzzTexture(int32_t classID)
{
    return static_cast<T*>(CreateObjectOfClass(classID, 0, kMemTexture, kCreateObjectDefault));
}
