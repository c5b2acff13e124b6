#include "Runtime/Graphics/Textures/Substance/Testing/ScriptedSubstanceKit.h"

#include <chrono>
#include <cstring>

namespace
{
// The double has one context and one handle; their addresses are tags, never dereferenced.
char g_ContextTag;
char g_HandleTag;
char g_LinkerContextTag;
char g_LinkerHandleTag;
SubstanceContext* const g_Context = reinterpret_cast<SubstanceContext*>(&g_ContextTag);
SubstanceHandle* const g_Handle = reinterpret_cast<SubstanceHandle*>(&g_HandleTag);
SubstanceLinkerContext* const g_LinkerContext =
    reinterpret_cast<SubstanceLinkerContext*>(&g_LinkerContextTag);
SubstanceLinkerHandle* const g_LinkerHandle = reinterpret_cast<SubstanceLinkerHandle*>(&g_LinkerHandleTag);
ScriptedSubstanceKit* g_Active = nullptr;

ScriptedSubstanceKit& Active()
{
    return *g_Active;
}

std::string Args(std::initializer_list<uint64_t> values)
{
    std::string text;
    for (uint64_t value : values)
    {
        if (!text.empty())
            text.push_back(' ');
        text.append(std::to_string(value));
    }
    return text;
}

uint32_t ContextInit(SubstanceContext** context, void* platformData, uint32_t version, uint32_t)
{
    *context = g_Context;
    Active().platformData = platformData;
    return Active().Record("contextInit", Args({version}));
}
uint32_t ContextRelease(SubstanceContext*)
{
    return Active().Record("contextRelease", "");
}
uint32_t ContextSetCallback(SubstanceContext*, uint32_t slot, void* function)
{
    if (slot < 11)
        Active().callbacks[slot] = function;
    return Active().Record("setCallback", Args({slot}));
}
void* ContextGetPlatformData(SubstanceContext*)
{
    return Active().platformData;
}
uint32_t HandleInit(SubstanceHandle** handle, SubstanceContext*, const void*, size_t size,
                    const SubstanceHardResources*)
{
    *handle = g_Handle;
    return Active().Record("handleInit", Args({size}));
}
uint32_t HandleRelease(SubstanceHandle*)
{
    return Active().Record("handleRelease", "");
}
SubstanceContext* HandleGetContext(SubstanceHandle*)
{
    return g_Context;
}
uint32_t HandleGetDesc(SubstanceHandle*, uint32_t* inputCount, uint32_t* outputCount)
{
    if (inputCount != nullptr)
        *inputCount = 0;
    if (outputCount != nullptr)
        *outputCount = static_cast<uint32_t>(Active().outputs.size());
    return Active().Record("getDesc", "");
}
uint32_t HandleSwitchHard(SubstanceHandle*, uint32_t flags, const SubstanceHardResources* resources, void*,
                          uint32_t)
{
    return Active().Record("switchHard",
                           Args({flags, resources != nullptr ? resources->systemMemoryBudget : 0u}));
}
uint32_t HandlePushSetInput(SubstanceHandle*, uint32_t flags, uint32_t index, uint32_t type,
                            const void* value)
{
    uint32_t bits = 0;
    if (value != nullptr)
        std::memcpy(&bits, value, sizeof(bits));
    return Active().Record("pushSetInput", Args({flags, index, type, bits}));
}
uint32_t HandlePushOutputs(SubstanceHandle*, uint32_t flags, const uint32_t* list, uint32_t count)
{
    std::string arguments = std::to_string(flags);
    for (uint32_t n = 0; n < count; ++n)
    {
        arguments.push_back(' ');
        arguments.append(std::to_string(list[n]));
        if ((flags & kSubstanceFlagHint) == 0)
            Active().pushed.push_back(list[n]);
    }
    return Active().Record("pushOutputs", arguments);
}
uint32_t HandleFlush(SubstanceHandle*)
{
    Active().pushed.clear();
    return Active().Record("flush", "");
}
uint32_t HandleStart(SubstanceHandle* handle, uint32_t flags)
{
    ScriptedSubstanceKit& kit = Active();
    const uint32_t code = kit.Record("start", Args({flags}));
    kit.EnterStart();
    std::vector<uint32_t> pushed;
    pushed.swap(kit.pushed);
    auto completed =
        reinterpret_cast<SubstanceOutputCompletedCallback>(kit.callbacks[kSubstanceCallbackOutputCompleted]);
    for (uint32_t uid : pushed)
        for (uint32_t index = 0; index < kit.outputs.size(); ++index)
            if (kit.outputs[index].uid == uid && completed != nullptr)
                completed(handle, index);
    return code;
}
uint32_t HandleGetOutputDesc(SubstanceHandle*, uint32_t index, SubstanceOutputDesc* desc)
{
    ScriptedSubstanceKit& kit = Active();
    const uint32_t code = kit.Record("getOutputDesc", Args({index}));
    if (code != 0 || index >= kit.outputs.size())
        return code != 0 ? code : uint32_t(kSubstanceErrorBadArgument);
    *desc = SubstanceOutputDesc{};
    desc->outputId = kit.outputs[index].uid;
    desc->level0Width = kit.outputs[index].width;
    desc->level0Height = kit.outputs[index].height;
    desc->pixelFormat = kit.outputs[index].pixelFormat;
    desc->mipmapCount = 1;
    return 0;
}
uint32_t HandleGetOutputs(SubstanceHandle*, uint32_t flags, uint32_t value, uint32_t count,
                          SubstanceTexture* textures)
{
    ScriptedSubstanceKit& kit = Active();
    const uint32_t code = kit.Record("getOutputs", Args({flags, value, count}));
    if (code != 0)
        return code;
    for (uint32_t index = 0; index < kit.outputs.size(); ++index)
    {
        const ScriptedSubstanceKit::Output& output = kit.outputs[index];
        if (output.uid != value)
            continue;
        auto allocate = reinterpret_cast<SubstanceMallocCallback>(kit.callbacks[kSubstanceCallbackMalloc]);
        const size_t bytes = size_t(output.width) * output.height * 4;
        void* buffer = allocate != nullptr ? allocate(bytes, 16) : nullptr;
        if (buffer == nullptr)
            return kSubstanceErrorOutOfMemory;
        std::memset(buffer, int(index + 1), bytes);
        *textures = SubstanceTexture{buffer, output.width, output.height, output.pixelFormat, 0, 1};
        return 0;
    }
    return kSubstanceErrorNotFound;
}
uint32_t HandleGetInputDesc(SubstanceHandle*, uint32_t index, SubstanceInputDesc* desc)
{
    ScriptedSubstanceKit& kit = Active();
    if (index >= kit.inputs.size())
        return kSubstanceErrorBadArgument;
    desc->inputId = kit.inputs[index];
    desc->inputType = 0;
    return kSubstanceOK;
}
uint32_t LinkerContextInit(SubstanceLinkerContext** context, uint32_t, uint32_t)
{
    *context = g_LinkerContext;
    return Active().Record("linkerContextInit", "");
}
uint32_t LinkerContextRelease(SubstanceLinkerContext*)
{
    return Active().Record("linkerContextRelease", "");
}
uint32_t LinkerContextSetCallback(SubstanceLinkerContext*, uint32_t slot, void*)
{
    return Active().Record("linkerSetCallback", Args({slot}));
}
uint32_t LinkerHandleInit(SubstanceLinkerHandle** handle, SubstanceLinkerContext*)
{
    *handle = g_LinkerHandle;
    return Active().Record("linkerHandleInit", "");
}
uint32_t LinkerHandleRelease(SubstanceLinkerHandle*)
{
    return Active().Record("linkerHandleRelease", "");
}
uint32_t LinkerHandlePushAssembly(SubstanceLinkerHandle*, const void*, size_t size)
{
    return Active().Record("pushAssembly", Args({size}));
}
uint32_t LinkerHandleLink(SubstanceLinkerHandle*, const void** data, size_t* size)
{
    static const char kLinked[] = "linked";
    *data = kLinked;
    *size = sizeof(kLinked) - 1;
    return Active().Record("link", "");
}
uint32_t LinkerContextSetUserData(SubstanceLinkerContext*, void* userData)
{
    Active().linkerUserData = userData;
    return 0;
}
void* LinkerHandleGetUserData(SubstanceLinkerHandle*)
{
    return Active().linkerUserData;
}
uint32_t LinkerHandleSetOutputFormat(SubstanceLinkerHandle*, uint32_t* outputId, uint32_t format,
                                     int32_t mipmaps, uint32_t mode, const SubstanceChannelsRecord* channels)
{
    ScriptedSubstanceKit& kit = Active();
    kit.channelRecords.push_back(*channels);
    return kit.Record("setOutputFormat", Args({*outputId, format, uint64_t(uint32_t(mipmaps)), mode}));
}
uint32_t LinkerHandleSetConstantInput(SubstanceLinkerHandle*, uint32_t inputId, const int32_t value[4])
{
    return Active().Record("setConstantInput",
                           Args({inputId, uint64_t(uint32_t(value[0])), uint64_t(uint32_t(value[1])),
                                 uint64_t(uint32_t(value[2])), uint64_t(uint32_t(value[3]))}));
}
uint32_t LinkerHandleSelectOutputs(SubstanceLinkerHandle*, uint32_t mode, uint32_t outputId)
{
    return Active().Record("selectOutputs", Args({mode, outputId}));
}

const SubstanceKitFunctions kScripted = {
    ContextInit,
    ContextRelease,
    ContextSetCallback,
    ContextGetPlatformData,
    HandleInit,
    HandleRelease,
    HandleGetContext,
    HandleGetDesc,
    HandleSwitchHard,
    HandlePushSetInput,
    HandlePushOutputs,
    HandleFlush,
    HandleStart,
    HandleGetOutputDesc,
    HandleGetOutputs,
    HandleGetInputDesc,
    LinkerContextInit,
    LinkerContextRelease,
    LinkerContextSetCallback,
    LinkerHandleInit,
    LinkerHandleRelease,
    LinkerHandlePushAssembly,
    LinkerHandleLink,
    LinkerContextSetUserData,
    LinkerHandleGetUserData,
    LinkerHandleSetOutputFormat,
    LinkerHandleSetConstantInput,
    LinkerHandleSelectOutputs,
};
} // namespace

ScriptedSubstanceKit::ScriptedSubstanceKit()
{
    g_Active = this;
}

ScriptedSubstanceKit::~ScriptedSubstanceKit()
{
    OpenLatch();
    if (g_Active == this)
        g_Active = nullptr;
}

const SubstanceKitFunctions& ScriptedSubstanceKit::Functions() const
{
    return kScripted;
}

void ScriptedSubstanceKit::SetOutputs(std::vector<Output> newOutputs)
{
    outputs = std::move(newOutputs);
}

void ScriptedSubstanceKit::Answer(const std::string& operation, uint32_t code)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Answers[operation] = code;
}

void ScriptedSubstanceKit::CloseLatch()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_LatchClosed = true;
}

void ScriptedSubstanceKit::OpenLatch()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_LatchClosed = false;
    }
    m_Changed.notify_all();
}

bool ScriptedSubstanceKit::WaitForStarts(int count, double seconds)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    return m_Changed.wait_for(lock, std::chrono::duration<double>(seconds),
                              [&] { return m_StartsEntered >= count; });
}

std::vector<std::string> ScriptedSubstanceKit::Calls() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Calls;
}

int ScriptedSubstanceKit::CountCalls(const std::string& operation) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    int count = 0;
    for (const std::string& call : m_Calls)
        if (call == operation || call.rfind(operation + " ", 0) == 0)
            ++count;
    return count;
}

void ScriptedSubstanceKit::ClearCalls()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Calls.clear();
}

uint32_t ScriptedSubstanceKit::Record(const std::string& operation, const std::string& arguments)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::string call = operation;
    if (!arguments.empty())
        call.append(" ").append(arguments);
    m_Calls.push_back(std::move(call));
    const auto found = m_Answers.find(operation);
    return found != m_Answers.end() ? found->second : 0u;
}

void ScriptedSubstanceKit::EnterStart()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    ++m_StartsEntered;
    m_Changed.notify_all();
    m_Changed.wait(lock, [&] { return !m_LatchClosed; });
}
