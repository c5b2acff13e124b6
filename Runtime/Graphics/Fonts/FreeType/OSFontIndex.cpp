#include "Runtime/Graphics/Fonts/FreeType/OSFontIndex.h"

#include "Runtime/Graphics/Fonts/FreeType/FontEngine.h"

void BuildOSFontIndex()
{
    FontEngineGlobals* globals = GetFontEngineGlobals();
    if (globals == nullptr || globals->osFontIndex != nullptr)
        return;
    globals->osFontIndex = NewFontEngineObject<OSFontIndex>();
}

void FreeOSFontIndex()
{
    FontEngineGlobals* globals = GetFontEngineGlobals();
    if (globals == nullptr)
        return;
    DeleteFontEngineObject(globals->osFontIndex);
    globals->osFontIndex = nullptr;
}

const FontFamilyList& GetFallbackFontFamilies()
{
    static const FontFamilyList kNone;
    const FontEngineGlobals* globals = GetFontEngineGlobals();
    return globals != nullptr ? globals->fallbackFontFamilies : kNone;
}
