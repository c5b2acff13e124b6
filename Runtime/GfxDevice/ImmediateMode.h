#pragma once

// The immediate mode's vertices: the current normal, colour and texture coordinates that the
// next vertex takes, and the vertices since ImmediateBegin. The OpenGL ES devices draw them
// at ImmediateEnd. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/dynamic_array.h"

// The topologies of immediate mode (0 to 3) and of meshes (all six).
enum GfxPrimitiveType : int32_t
{
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStrip = 1,
    kPrimitiveQuads = 2,
    kPrimitiveLines = 3,
    kPrimitiveLineStrip = 4,
    kPrimitivePoints = 5,
};

// Texture-coordinate sets a vertex carries; ImmediateTexCoordAll never writes more.
constexpr int32_t kMaxImmediateTexCoords = 16;
// Units ImmediateTexCoord accepts.
constexpr int32_t kMaxImmediateTexCoordUnits = 8;

struct ImmediateVertex
{
    Vector3f vertex;
    Vector3f normal;
    // r, g, b, a bytes.
    uint8_t color[4] = {};
    Vector3f texCoords[kMaxImmediateTexCoords];
};

class ImmediateModeState
{
public:
    ImmediateModeState();

    // Starts a new primitive run, dropping earlier vertices.
    void Begin(GfxPrimitiveType mode);
    void Vertex(float x, float y, float z);
    void Normal(float x, float y, float z) { m_Current.normal = Vector3f(x, y, z); }
    // Each component 0 below 0, 255 above 1, else truncated c x 255.
    void Color(float r, float g, float b, float a);
    // Sets the first `units` sets (the device's maxTexImageUnits), at most
    // kMaxImmediateTexCoords whatever the driver reports.
    void TexCoordAll(float x, float y, float z, int32_t units);
    // Units 0..7; any other logs "Invalid unit for texcoord" and changes nothing.
    void TexCoord(int32_t unit, float x, float y, float z);

    GfxPrimitiveType GetMode() const { return m_Mode; }
    const ImmediateVertex& GetCurrent() const { return m_Current; }
    const dynamic_array<ImmediateVertex>& GetVertices() const { return m_Vertices; }

private:
    GfxPrimitiveType m_Mode = kPrimitiveTriangles;
    ImmediateVertex m_Current;
    dynamic_array<ImmediateVertex> m_Vertices;
};
