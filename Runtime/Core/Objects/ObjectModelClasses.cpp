// The implementations the object model itself provides for classes of the class table.

#include "Runtime/Core/Objects/Internal/ObjectModelClasses.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Managers/GameManager.h"

namespace
{
// Converts the size_t of sizeof to the signed 32-bit type used in the entries below.
template <typename T> constexpr int32_t SizeOf()
{
    return static_cast<int32_t>(sizeof(T));
}
} // namespace

// Installs the object model's own base classes, each with a null first member and its C++ size.
// The sizes follow the class definitions, so adding a field needs no change here.
void InstallObjectModelClasses()
{
    InstallClassImplementation(ClassID::Object, ClassImplementation{nullptr, SizeOf<Object>()});
    InstallClassImplementation(ClassID::GameManager, ClassImplementation{nullptr, SizeOf<GameManager>()});
    InstallClassImplementation(ClassID::LevelGameManager,
                               ClassImplementation{nullptr, SizeOf<LevelGameManager>()});
    InstallClassImplementation(ClassID::GlobalGameManager,
                               ClassImplementation{nullptr, SizeOf<GlobalGameManager>()});
}
