#include "Runtime/Platform/DeviceSettings.h"

#include "Runtime/Core/Utilities/NeverDestroyed.h"
#include "Runtime/Platform/DeviceIdentifiers.h"

namespace
{
// Main thread: the description is written at launch, the caches on first use.
struct DeviceState
{
    DeviceDescription description;
    int32_t generation = 0;
    float screenDPI = -1.0f;
};

DeviceState& State()
{
    static NeverDestroyed<DeviceState> state;
    return state.Get();
}

struct ModelRule
{
    enum Kind
    {
        kExact,
        kPrefix,
        // The prefix, then the number after the comma below `minor` gives `code`, else `otherCode`.
        kMinor,
    };
    Kind kind;
    const char* text;
    int32_t code;
    int32_t minor = 0;
    int32_t otherCode = 0;
};

// The first matching rule wins: "iPhone7,2" is checked before "iPhone7,1" as a prefix, so
// "iPhone7,21" would be 21 as well.
constexpr ModelRule kModelRules[] = {
    {ModelRule::kExact, "iPhone2,1", 3},        {ModelRule::kPrefix, "iPhone3,", 8},
    {ModelRule::kPrefix, "iPhone4,", 11},       {ModelRule::kPrefix, "iPhone6,", 18},
    {ModelRule::kPrefix, "iPhone7,2", 21},      {ModelRule::kPrefix, "iPhone7,1", 22},
    {ModelRule::kExact, "iPod1,1", 4},          {ModelRule::kExact, "iPod2,1", 5},
    {ModelRule::kExact, "iPod3,1", 6},          {ModelRule::kExact, "iPod4,1", 9},
    {ModelRule::kPrefix, "iPod5,", 14},         {ModelRule::kExact, "iPad1,1", 7},
    {ModelRule::kMinor, "iPhone5,", 13, 3, 17}, {ModelRule::kMinor, "iPad2,", 10, 5, 15},
    {ModelRule::kMinor, "iPad3,", 12, 4, 16},   {ModelRule::kMinor, "iPad4,", 19, 4, 20},
    {ModelRule::kPrefix, "iPhone", 10001},      {ModelRule::kPrefix, "iPad", 10002},
    {ModelRule::kPrefix, "iPod", 10003},
};

// The number at the start of `text` (0 when there is none), bounded so it cannot overflow.
int32_t LeadingNumber(core::string_view text)
{
    int32_t number = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9' || number > 100000)
            break;
        number = number * 10 + (c - '0');
    }
    return number;
}
} // namespace

void SetDeviceDescription(const DeviceDescription& description)
{
    DeviceState& state = State();
    state.description = description;
    state.generation = 0;
    state.screenDPI = -1.0f;
    ForgetDeviceIdentifiers();
}

const DeviceDescription& GetDeviceDescription()
{
    return State().description;
}

core::string GetDeviceName()
{
    return State().description.name;
}

core::string GetSystemName()
{
    return State().description.systemName;
}

core::string GetSystemVersion()
{
    return State().description.systemVersion;
}

core::string GetHardwareModel()
{
    return State().description.model;
}

int32_t DeviceGenerationOfModel(core::string_view model)
{
    for (const ModelRule& rule : kModelRules)
    {
        const core::string_view text(rule.text);
        if (rule.kind == ModelRule::kExact ? model == text : model.starts_with(text))
        {
            if (rule.kind != ModelRule::kMinor)
                return rule.code;
            return LeadingNumber(model.substr(text.size())) < rule.minor ? rule.code : rule.otherCode;
        }
    }
    return 0;
}

int32_t CachedDeviceGeneration()
{
    DeviceState& state = State();
    if (state.generation == 0)
        state.generation = DeviceGenerationOfModel(state.description.model);
    return state.generation;
}

float GetScreenDPI()
{
    DeviceState& state = State();
    if (state.screenDPI < 0.0f)
    {
        float dpi = 160.0f;
        if (core::string_view(state.description.model).starts_with("iPad"))
            dpi = CachedDeviceGeneration() == 15 ? 163.0f : 130.0f;
        state.screenDPI = dpi * state.description.screenScale;
    }
    return state.screenDPI;
}

void RequestedResolutionForTargetResolution(int32_t targetResolution, int32_t generation,
                                            int32_t drawableWidth, int32_t drawableHeight, int32_t& width,
                                            int32_t& height)
{
    float scale = 1.0f;
    switch (targetResolution)
    {
    case 3:
        scale = generation == 8 ? 0.6f : generation == 7 ? 0.5f : 0.75f;
        break;
    case 4:
        scale = generation == 8 ? 0.8f : generation == 7 ? 0.75f : 1.0f;
        break;
    case 5:
        width = 320;
        height = 480;
        return;
    case 6:
        width = 640;
        height = 960;
        return;
    case 7:
        width = 768;
        height = 1024;
        return;
    default:
        break;
    }
    width = static_cast<int32_t>(static_cast<float>(drawableWidth) * scale);
    height = static_cast<int32_t>(static_cast<float>(drawableHeight) * scale);
}
