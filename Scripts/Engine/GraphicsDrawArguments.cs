using System.Runtime.InteropServices;

namespace VexelEngine
{
    // The argument blocks the drawing calls pass by reference, cleared before they are filled.

    // A queued mesh draw at a position and rotation (44 bytes); the shadow flags are 1 or 0.
    [StructLayout(LayoutKind.Sequential)]
    struct Internal_DrawMeshTRArguments
    {
        public int layer;
        public int submeshIndex;
        public Quaternion rotation;
        public Vector3 position;
        public int castShadows;
        public int receiveShadows;
    }

    // A queued mesh draw with a matrix (80 bytes).
    [StructLayout(LayoutKind.Sequential)]
    struct Internal_DrawMeshMatrixArguments
    {
        public int layer;
        public int submeshIndex;
        public Matrix4x4 matrix;
        public int castShadows;
        public int receiveShadows;
    }

    // A screen-space texture draw: the screen rectangle, the texture, the part of it in
    // texture coordinates, the borders in pixels, the colour and the material. The two
    // references sit at pointer boundaries: 72 bytes with 8-byte references.
    [StructLayout(LayoutKind.Sequential)]
    struct DrawTextureArguments
    {
        public Rect screenRect;
        public Texture texture;
        public Rect sourceRect;
        public int leftBorder;
        public int rightBorder;
        public int topBorder;
        public int bottomBorder;
        public Color32 color;
        public Material material;
    }
}
