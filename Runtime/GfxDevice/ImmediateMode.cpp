/*
 * Gathers immediate-mode vertices: normal, colour and coordinates stay in m_Current and Vertex
 * appends a copy of it, so attributes must be set before the vertex that is to carry them.
 */
#include "Runtime/GfxDevice/ImmediateMode.h"

#include <algorithm>

#include "Runtime/Core/Logging/LogAssert.h"

namespace
{
uint8_t ColorByte(float c)
{
    // The negated test also sends NaN to 0; a plain c < 0 would let it through to the cast.
    if (!(c >= 0.0f))
        return 0;
    if (c > 1.0f)
        return 255;
    // 0.5 gives 127.5, stored as 127.
    return static_cast<uint8_t>(c * 255.0f);
}
} // namespace

ImmediateModeState::ImmediateModeState() : m_Vertices(kMemGfxDevice) {}

void ImmediateModeState::Begin(GfxPrimitiveType mode)
{
    m_Mode = mode;
    // m_Current is left alone, so attributes set before Begin still reach the new run's vertices.
    m_Vertices.clear();
}

void ImmediateModeState::Vertex(float x, float y, float z)
{
    m_Current.vertex = Vector3f(x, y, z);
    m_Vertices.push_back(m_Current);
}

void ImmediateModeState::Color(float r, float g, float b, float a)
{
    m_Current.color[0] = ColorByte(r);
    m_Current.color[1] = ColorByte(g);
    m_Current.color[2] = ColorByte(b);
    m_Current.color[3] = ColorByte(a);
}

void ImmediateModeState::TexCoordAll(float x, float y, float z, int32_t units)
{
    // Drivers may report more image units than a vertex has sets.
    const int32_t count = std::clamp(units, 0, kMaxImmediateTexCoords);
    for (int32_t unit = 0; unit < count; ++unit)
        m_Current.texCoords[unit] = Vector3f(x, y, z);
}

void ImmediateModeState::TexCoord(int32_t unit, float x, float y, float z)
{
    if (unit < 0 || unit >= kMaxImmediateTexCoordUnits)
    {
        ErrorString("Invalid unit for texcoord");
        return;
    }
    m_Current.texCoords[unit] = Vector3f(x, y, z);
}
