// Program texts come from shader data files: the section extraction and the precision
// split must hold any bytes.

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/GLES/GlslProgramText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const core::string_view text(reinterpret_cast<const char*>(data), size);
    const GlslProgramTexts texts = SplitGlslProgramText(text);
    const core::string fragment = InsertFragmentPrecision(texts.fragment, size % 2 == 0);
    core::string rest;
    const core::string section = ExtractShaderSection(text, "VERTEX", &rest);
    if (section.size() > size || rest.size() > size || fragment.size() < texts.fragment.size())
        __builtin_trap();
    return 0;
}
