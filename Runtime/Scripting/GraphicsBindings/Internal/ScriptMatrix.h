#pragma once

// The 16 floats of a managed Matrix4x4, column-major. Managed memory holds it only
// float-aligned, so bindings never read or write it as the 16-byte aligned native matrix.
struct ScriptMatrix
{
    float values[16];
};
