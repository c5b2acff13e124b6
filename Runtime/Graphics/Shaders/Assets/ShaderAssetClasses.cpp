#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Graphics/Shaders/Assets/CGProgram.h"

void InstallShaderAssetClasses()
{
    InstallClassImplementation(ClassID::CGProgram, LabelConstructedClass<CGProgram>());
}
