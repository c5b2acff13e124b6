// Reads arbitrary bytes as the stored form of the tag manager, as "mainData" or an asset
// bundle would deliver them, then asks the tables and the sorting layers and writes the
// manager back. Every input must read without reading outside its bytes.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Named/TagManager.h"
#include "Runtime/Core/Objects/Named/TagsAndLayers.h"
#include "Runtime/Core/Utilities/InitCleanup.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

namespace
{
int Quiet(int, const char*, va_list)
{
    return 0;
}

struct Runtime
{
    Runtime()
    {
        RunInitCallbacks();
        SetLogPrintHook(&Quiet);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Runtime runtime;
    dynamic_array<uint8_t> bytes;
    bytes.assign(data, data + size);

    TagManager manager(kMemDefault);
    SetManagerPtrInContext(kTagManagerIndex, &manager);
    ReadObjectFromMemory(manager, bytes, kTransferFileReferences);
    for (int32_t index = -2; index < 3; ++index)
    {
        GetSortingLayerName(index);
        GetSortingLayerUserID(index);
    }
    GetSortingLayerIndexFromName("Default");
    GetSortingLayerIndexFromUniqueID(1);
    for (int32_t layer = 0; layer < kLayerCount; ++layer)
        LayerNameToIndex(LayerIndexToName(layer));
    TagNameToTag(TagToTagName(kFirstUserTag));
    dynamic_array<uint8_t> written;
    WriteObjectToMemory(manager, written, kTransferFileReferences);
    return 0;
}
