using VexelEngine;

namespace BindingTests
{
    // Ready-made primitives in front of the pixel fixture's camera, whose world units are
    // pixels: a cube on the left, a sphere on the right, a quad facing the camera below them.
    public static class PrimitivePixels
    {
        public static void Show()
        {
            Place(GameObject.CreatePrimitive(PrimitiveType.Cube), 16, 44, 16);
            Place(GameObject.CreatePrimitive(PrimitiveType.Sphere), 48, 44, 16);
            Place(GameObject.CreatePrimitive(PrimitiveType.Quad), 32, 14, 12);
        }

        static void Place(GameObject primitive, float x, float y, float size)
        {
            primitive.transform.position = new Vector3(x, y, 0);
            primitive.transform.localScale = new Vector3(size, size, size);
        }
    }
}
