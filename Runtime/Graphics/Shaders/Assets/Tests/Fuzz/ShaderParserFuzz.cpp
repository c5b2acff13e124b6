// Shader texts come from asset files: the parser must end on any bytes, with a tree or error
// entries, and leave nothing behind for the next parse.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Testing/FuzzInput.h"
#include "Runtime/Graphics/Shaders/Assets/Parser/ShaderParser.h"
#include "Runtime/Graphics/Shaders/Assets/Tests/ShaderTextFixtures.h"
#include "Runtime/Graphics/Shaders/ParseErrors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    static const dynamic_array<uint8_t> seed = []
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        bytes.assign(kEverythingShader, kEverythingShader + std::strlen(kEverythingShader));
        return bytes;
    }();
    // The second byte picks the renderer the sub-programs are filtered for.
    const int32_t renderer = data[1] % 16;
    const dynamic_array<uint8_t> text = FuzzedStoredBytes(seed, data, size);
    ParseErrors errors;
    ShaderKit::ParserShaderPtr shader =
        ShaderKit::ParseShaderText(reinterpret_cast<const char*>(text.data()), text.size(), renderer, errors);
    if (shader == nullptr && !errors.HasErrors())
        __builtin_trap();
    return 0;
}
