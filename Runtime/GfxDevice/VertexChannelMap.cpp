#include "Runtime/GfxDevice/VertexChannelMap.h"

#include <cctype>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"

namespace
{
constexpr uint8_t kStandardInputOfChannel[kVertexChannelCount] = {1, 3, 2, 5, 6, 7};
constexpr const char* kChannelNames[kVertexChannelCount] = {"VERTEX",   "NORMAL",    "COLOR",
                                                            "TEXCOORD", "TEXCOORD1", "TANGENT"};

bool IsDirectPair(int channel, int input)
{
    return channel >= 0 && channel < kVertexChannelCount && kStandardInputOfChannel[channel] == input;
}
} // namespace

VertexChannelMap::VertexChannelMap()
{
    std::memset(channelOfTarget, kNoVertexChannel, sizeof(channelOfTarget));
}

void VertexChannelMap::Bind(int channel, int input)
{
    if (channel < 0 || channel >= kVertexChannelCount || input < 0 || input >= kShaderInputCount)
    {
        AssertString("VertexChannelMap::Bind: channel or input out of range");
        return;
    }
    if (input != 0)
    {
        channelOfTarget[input] = static_cast<uint8_t>(channel);
        targetMask |= 1u << input;
    }
    channelMask |= 1u << channel;
    directMapping = directMapping && IsDirectPair(channel, input);
}

void VertexChannelMap::Unbind(int input)
{
    if (input < 0 || input >= kShaderInputCount)
    {
        AssertString("VertexChannelMap::Unbind: input out of range");
        return;
    }
    targetMask &= ~(1u << input);
    channelOfTarget[input] = kNoVertexChannel;
    directMapping = true;
    for (int target = 0; target < kShaderInputCount; ++target)
    {
        const uint8_t channel = channelOfTarget[target];
        if (channel != kNoVertexChannel && !IsDirectPair(channel, target))
            directMapping = false;
    }
}

bool VertexChannelMap::operator==(const VertexChannelMap& other) const
{
    return targetMask == other.targetMask && channelMask == other.channelMask &&
           std::memcmp(channelOfTarget, other.channelOfTarget, sizeof(channelOfTarget)) == 0;
}

int VertexChannelFromName(const char* name)
{
    char upper[16];
    size_t length = 0;
    for (; name[length] != '\0'; ++length)
    {
        if (length + 1 >= sizeof(upper))
            return -1;
        upper[length] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[length])));
    }
    upper[length] = '\0';
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
    {
        if (std::strcmp(upper, kChannelNames[channel]) == 0)
            return channel;
    }
    return -1;
}
