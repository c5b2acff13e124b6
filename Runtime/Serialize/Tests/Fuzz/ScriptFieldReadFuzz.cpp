// Reads arbitrary bytes into the script fields of the all-types fixture through the read
// commands, over the fake managed runtime: every count and string length must be checked
// against the bytes left before anything is allocated or read. The first byte picks the
// form: the bytes as they are, or laid over the written fixture (bit 1: a filled instance,
// else an empty one).

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Serialize/Testing/FakeAllTypesScript.h"
#include "Runtime/Serialize/Testing/FuzzedFile.h"
#include "Runtime/Serialize/Testing/ScriptFieldStreams.h"

using namespace fake_script;

namespace
{
dynamic_array<uint8_t> Written(AllTypesClasses& classes, AllTypes& instance)
{
    Runtime runtime;
    WriteCommandList commands(runtime);
    BuildScriptTransferCommands(classes.script, commands);
    return WriteScriptFields(commands, &instance);
}

struct Templates
{
    Templates()
    {
        AllTypes filled = classes.Filled();
        AllTypes blank{};
        full = Written(classes, filled);
        empty = Written(classes, blank);
    }
    AllTypesClasses classes;
    dynamic_array<uint8_t> full;
    dynamic_array<uint8_t> empty;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Templates templates;
    if (size < 1)
        return 0;
    dynamic_array<uint8_t> bytes = FuzzedFileByMode(data, size, templates.empty, templates.full);
    Runtime runtime;
    ReadCommandList commands(runtime);
    BuildScriptTransferCommands(templates.classes.script, commands);
    AllTypes read{};
    ReadScriptFields(commands, &read, bytes,
                     (data[0] & 4) != 0 ? kTransferFileReferences : kNoTransferInstructionFlags);
    return 0;
}
