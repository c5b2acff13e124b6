#pragma once

// The procedural-texture kit's C interface: a renderer (a context, one handle per linked
// package, callbacks) and a linker (graphs of several packages merged into one linked
// package). The engine reaches a kit only through a SubstanceKitFunctions table, so the
// stand-in kit of this folder and test doubles are interchangeable. Every entry returns 0 on
// success and a non-zero code otherwise.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

    typedef struct SubstanceContext SubstanceContext;
    typedef struct SubstanceHandle SubstanceHandle;
    typedef struct SubstanceLinkerContext SubstanceLinkerContext;
    typedef struct SubstanceLinkerHandle SubstanceLinkerHandle;

    enum
    {
        kSubstanceRendererVersion = 0x10003,
        kSubstanceLinkerVersion = 0x10001,
        kSubstanceLinkerVariant = 19,
    };

    enum SubstanceErrorCode
    {
        kSubstanceOK = 0,
        kSubstanceErrorBadArgument = 1,
        kSubstanceErrorBadData = 2,
        kSubstanceErrorOutOfMemory = 3,
        kSubstanceErrorNotFound = 4,
        kSubstanceErrorBadState = 5,
    };

    // Renderer callback slots.
    enum SubstanceCallbackSlot
    {
        kSubstanceCallbackOutputCompleted = 2,
        kSubstanceCallbackRaiseBudget = 3,
        kSubstanceCallbackMalloc = 5,
        kSubstanceCallbackFree = 6,
        kSubstanceCallbackInputImageLock = 9,
        kSubstanceCallbackInputImageUnlock = 10,
    };

    // Linker callback slot: a pushed UID collided with an earlier one and was renamed.
    enum
    {
        kSubstanceLinkerCallbackUIDCollision = 4,
    };

    // The kinds of UID the collision callback reports.
    enum SubstanceUIDKind
    {
        kSubstanceUIDOutput = 0,
        kSubstanceUIDInput = 1,
    };

    // Output selection modes of the linker.
    enum
    {
        kSubstanceSelectOne = 1,
        kSubstanceSelectClear = 2,
    };

    // Pixel format codes of generated outputs and image-input requests.
    enum SubstancePixelFormat
    {
        kSubstancePixelFormatRGBA8 = 0,
        kSubstancePixelFormatRGB8 = 1,
        kSubstancePixelFormatPVRTC4 = 7,
        kSubstancePixelFormatL8 = 12,
        kSubstancePixelFormatRGBA16 = 16,
        kSubstancePixelFormatRGB16 = 24,
    };

    // Input value types (the kit's internal types).
    enum SubstanceInputType
    {
        kSubstanceInputFloat = 0,
        kSubstanceInputFloat2 = 1,
        kSubstanceInputFloat3 = 2,
        kSubstanceInputFloat4 = 3,
        kSubstanceInputInt = 4,
        kSubstanceInputImage = 5,
        kSubstanceInputInt2 = 8,
        kSubstanceInputInt3 = 9,
        kSubstanceInputInt4 = 10,
    };

    // Flag bits of set-input and push-outputs.
    enum
    {
        kSubstanceFlagHint = 0x800,
        kSubstanceOutputsByUID = 0x2,
    };

    // One generated texture. The pixel buffer comes from the context's malloc callback; once
    // retrieved it belongs to the caller.
    typedef struct SubstanceTexture
    {
        void* buffer;
        uint16_t width;
        uint16_t height;
        uint8_t pixelFormat;
        uint8_t channelsOrder;
        uint8_t mipmapCount;
    } SubstanceTexture;

    // An image input: the texture record the engine fills and the kit's last request.
    typedef struct SubstanceTextureInput
    {
        SubstanceTexture texture;
        uint32_t level0Width;
        uint32_t level0Height;
        uint8_t pixelFormat;
        uint8_t mipmapCount;
    } SubstanceTextureInput;

// The memory and processor budget of a handle. cpusUse[i] is the use code of core i
// (9: use it, 1: leave it); systemMemoryBudget is in bytes, 0 meaning no limit.
#pragma pack(push, 1)
    typedef struct SubstanceHardResources
    {
        uint32_t reserved0;
        uint8_t cpusUse[32];
        uint8_t reserved1[32];
        uint32_t systemMemoryBudget;
        uint8_t reserved2[16];
    } SubstanceHardResources;

    // One output channel of a handle, as the description by index returns it.
    typedef struct SubstanceOutputDesc
    {
        uint32_t outputId;
        uint32_t level0Width;
        uint32_t level0Height;
        uint32_t pixelFormat;
        uint32_t mipmapCount;
        uint32_t channelsOrder;
        uint32_t reserved[11];
    } SubstanceOutputDesc;

    // Where one channel of a linked output comes from: a channel of an output of the graph,
    // with two factors whose meaning is the kit's.
    typedef struct SubstanceChannelSource
    {
        uint32_t outputId;
        uint32_t channel;
        float factors[2];
    } SubstanceChannelSource;

    // The channel arrangement of a linked output: its red, green, blue and alpha positions
    // (entries 1, 2, 3, 0 for an ARGB texture), and a flag word.
    typedef struct SubstanceChannelsRecord
    {
        SubstanceChannelSource channels[4];
        uint32_t flags;
    } SubstanceChannelsRecord;
#pragma pack(pop)

    // One input of a handle, as the description by index returns it.
    typedef struct SubstanceInputDesc
    {
        uint32_t inputId;
        uint32_t inputType;
    } SubstanceInputDesc;

    typedef void (*SubstanceOutputCompletedCallback)(SubstanceHandle* handle, uint32_t outputIndex);
    typedef void (*SubstanceRaiseBudgetCallback)(SubstanceHandle* handle);
    typedef void* (*SubstanceMallocCallback)(size_t bytesCount, size_t alignment);
    typedef void (*SubstanceFreeCallback)(void* buffer);
    // The kit asks for the pixels of image input inputIndex in the shape of request; the engine
    // points *textureInput at a descriptor whose texture record holds them, or leaves it null.
    typedef void (*SubstanceInputImageLockCallback)(SubstanceHandle* handle, uint32_t inputIndex,
                                                    SubstanceTextureInput** textureInput,
                                                    const SubstanceTextureInput* request);
    typedef void (*SubstanceInputImageUnlockCallback)(SubstanceHandle* handle, uint32_t inputIndex);
    // kind is a SubstanceUIDKind. The handle's user data is the one set on its context.
    typedef void (*SubstanceUIDCollisionCallback)(SubstanceLinkerHandle* handle, uint32_t kind,
                                                  uint32_t previousId, uint32_t newId);

    typedef struct SubstanceKitFunctions
    {
        uint32_t (*contextInit)(SubstanceContext** context, void* platformData, uint32_t version,
                                uint32_t reserved);
        uint32_t (*contextRelease)(SubstanceContext* context);
        uint32_t (*contextSetCallback)(SubstanceContext* context, uint32_t slot, void* function);
        void* (*contextGetPlatformData)(SubstanceContext* context);

        uint32_t (*handleInit)(SubstanceHandle** handle, SubstanceContext* context, const void* linkedData,
                               size_t linkedSize, const SubstanceHardResources* resources);
        uint32_t (*handleRelease)(SubstanceHandle* handle);
        SubstanceContext* (*handleGetContext)(SubstanceHandle* handle);
        uint32_t (*handleGetDesc)(SubstanceHandle* handle, uint32_t* inputCount, uint32_t* outputCount);
        uint32_t (*handleSwitchHard)(SubstanceHandle* handle, uint32_t flags,
                                     const SubstanceHardResources* resources, void* reserved,
                                     uint32_t reserved2);
        uint32_t (*handlePushSetInput)(SubstanceHandle* handle, uint32_t flags, uint32_t inputIndex,
                                       uint32_t inputType, const void* value);
        uint32_t (*handlePushOutputs)(SubstanceHandle* handle, uint32_t flags, const uint32_t* list,
                                      uint32_t count);
        uint32_t (*handleFlush)(SubstanceHandle* handle);
        // Runs the handle's queued work on the calling thread and returns when it is done.
        uint32_t (*handleStart)(SubstanceHandle* handle, uint32_t flags);
        uint32_t (*handleGetOutputDesc)(SubstanceHandle* handle, uint32_t outputIndex,
                                        SubstanceOutputDesc* desc);
        // flags kSubstanceOutputsByUID: value is an output UID.
        uint32_t (*handleGetOutputs)(SubstanceHandle* handle, uint32_t flags, uint32_t value, uint32_t count,
                                     SubstanceTexture* textures);
        // Non-zero once index is past the last input.
        uint32_t (*handleGetInputDesc)(SubstanceHandle* handle, uint32_t inputIndex,
                                       SubstanceInputDesc* desc);

        uint32_t (*linkerContextInit)(SubstanceLinkerContext** context, uint32_t version, uint32_t variant);
        uint32_t (*linkerContextRelease)(SubstanceLinkerContext* context);
        uint32_t (*linkerContextSetCallback)(SubstanceLinkerContext* context, uint32_t slot, void* function);
        uint32_t (*linkerHandleInit)(SubstanceLinkerHandle** handle, SubstanceLinkerContext* context);
        uint32_t (*linkerHandleRelease)(SubstanceLinkerHandle* handle);
        uint32_t (*linkerHandlePushAssembly)(SubstanceLinkerHandle* handle, const void* data, size_t size);
        // The linked package stays owned by the linker handle until its next link or release.
        uint32_t (*linkerHandleLink)(SubstanceLinkerHandle* handle, const void** linkedData,
                                     size_t* linkedSize);
        // A pointer of the caller's, handed back to callbacks through the context's handles.
        uint32_t (*linkerContextSetUserData)(SubstanceLinkerContext* context, void* userData);
        void* (*linkerHandleGetUserData)(SubstanceLinkerHandle* handle);
        // The format code, mip count and channel arrangement of a pushed output; *outputId is
        // the output's UID before and after linking.
        uint32_t (*linkerHandleSetOutputFormat)(SubstanceLinkerHandle* handle, uint32_t* outputId,
                                                uint32_t format, int32_t mipmaps, uint32_t mode,
                                                const SubstanceChannelsRecord* channels);
        // Fixes an input of the pushed graphs to four 32-bit integers in the linked data.
        uint32_t (*linkerHandleSetConstantInput)(SubstanceLinkerHandle* handle, uint32_t inputId,
                                                 const int32_t value[4]);
        // kSubstanceSelectClear empties the selection; kSubstanceSelectOne adds outputId. Once
        // cleared, only selected outputs are linked.
        uint32_t (*linkerHandleSelectOutputs)(SubstanceLinkerHandle* handle, uint32_t mode,
                                              uint32_t outputId);
    } SubstanceKitFunctions;

    // The engine's own kit: small text packages of graphs with solid, gradient, checker, noise
    // and image generators (see SubstanceStandInKit.cpp for the package format).
    const SubstanceKitFunctions* GetSubstanceStandInKit(void);

#ifdef __cplusplus
}

static_assert(sizeof(SubstanceHardResources) == 88, "the budget record is 88 bytes");
static_assert(offsetof(SubstanceHardResources, cpusUse) == 4, "core use codes start at byte 4");
static_assert(offsetof(SubstanceHardResources, systemMemoryBudget) == 68, "the memory total is at byte 68");
static_assert(sizeof(SubstanceOutputDesc) == 68, "an output description is 68 bytes");
static_assert(sizeof(SubstanceChannelsRecord) == 68, "a channel arrangement record is 68 bytes");
static_assert(offsetof(SubstanceChannelsRecord, flags) == 64,
              "the arrangement's flag follows its four channels");
#endif
