#pragma once

// How legacy networking reads and writes the clip states of an animation component,
// provided by the legacy animation module.
// The core reaches the module only through this interface; a missing module leaves it null.

#include <cstddef>
#include <cstdint>
#include <cstring>

class Animation;

// One clip state as the network sees it.
struct NetworkAnimationState
{
    uint8_t enabled = 0;
    float weight = 0.0f;
    float time = 0.0f;
};

// The stored form: field by field, 1 + 4 + 4 bytes, no padding.
constexpr size_t kNetworkAnimationStateBytes = 9;
inline void WriteNetworkAnimationState(const NetworkAnimationState& state, uint8_t* out)
{
    out[0] = state.enabled;
    std::memcpy(out + 1, &state.weight, 4);
    std::memcpy(out + 5, &state.time, 4);
}
inline NetworkAnimationState ReadNetworkAnimationState(const uint8_t* in)
{
    NetworkAnimationState state;
    state.enabled = in[0];
    std::memcpy(&state.weight, in + 1, 4);
    std::memcpy(&state.time, in + 5, 4);
    return state;
}

class IAnimationStateNetworkProvider
{
public:
    virtual ~IAnimationStateNetworkProvider() = 0;
    // Builds the component's states when needed, then their number.
    virtual int32_t GetNetworkStateCount(Animation& animation) = 0;
    // Both apply to min(count, state count) states; a peer's count is not trusted.
    virtual void GetNetworkStates(Animation& animation, NetworkAnimationState* states, int32_t count) = 0;
    virtual void SetNetworkStates(Animation& animation, const NetworkAnimationState* states,
                                  int32_t count) = 0;
};

inline IAnimationStateNetworkProvider::~IAnimationStateNetworkProvider() = default;

// Null until the legacy animation module stores its implementation, and again after it stores null.
IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider();
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* implementation);
