#include "Runtime/Graphics/Fonts/FontClasses.h"

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Graphics/Fonts/Font.h"
#include "Runtime/Graphics/Fonts/FreeType/FontEngine.h"

void InstallFontClasses()
{
    ClassImplementation font = LabelConstructedClass<Font>();
    font.init = &InitFontEngine;
    font.cleanup = &CleanupFontEngine;
    InstallClassImplementation(ClassID::Font, font);
}
