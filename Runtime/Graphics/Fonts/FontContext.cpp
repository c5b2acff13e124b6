/*
 * Holds the one font context, constant-initialised and so usable during start-up.
 */
#include "Runtime/Graphics/Fonts/FontContext.h"

namespace
{
constinit FontContext g_FontContext;
} // namespace

FontContext& GetFontContext()
{
    return g_FontContext;
}
