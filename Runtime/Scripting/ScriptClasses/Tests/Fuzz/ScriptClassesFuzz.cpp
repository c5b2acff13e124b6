// Reads arbitrary bytes as the stored form of a text asset, a script asset, a script
// behaviour or the scripting host (by the first byte), as a data file would deliver them,
// without the managed runtime: a behaviour whose script reference names anything stays unbound. Every input
// must read without reading outside its bytes; the content is then checked as scripts read
// it.

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

namespace
{
int Quiet(int, const char*, va_list)
{
    return 0;
}

constexpr const EngineSubsystem* kScriptClassesFuzzRows[] = {
    &kNamedObjectsSubsystem, &kScriptingRuntimeSubsystem, &kScriptClassesSubsystem};

struct Runtime
{
    Runtime()
    {
        StartSceneRuntime(kScriptClassesFuzzRows);
        SetLogPrintHook(&Quiet);
    }
};

constexpr int32_t kClasses[] = {ClassID::TextAsset, ClassID::MonoScript, ClassID::MonoBehaviour,
                                ClassID::MonoManager};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Runtime runtime;
    if (size == 0)
        return 0;
    const int32_t classID = kClasses[data[0] % std::size(kClasses)];
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(data + 1, data + size);
    Object* object = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    ReadObjectFromMemory(*object, bytes, kTransferFileReferences);
    if (classID == ClassID::TextAsset)
    {
        const core::string& content = static_cast<TextAsset*>(object)->GetScript();
        IsWellFormedUTF8Prefix(content.data(), content.size());
        static_cast<TextAsset*>(object)->SetScript(content);
    }
    DeleteObject(object);
    return 0;
}
