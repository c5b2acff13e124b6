#include "Runtime/GfxDevice/TextureID.h"

#include <atomic>

namespace
{
// The last identifier handed out; identifiers below 11 are never issued.
std::atomic<int32_t> g_TextureIDCounter{10};
} // namespace

TextureID CreateTextureID()
{
    return g_TextureIDCounter.fetch_add(1) + 1;
}
