using System;
using VexelEngine;

namespace BindingTests
{
    // Immediate drawing from scripts on the pixel fixture's surface, with a pass that draws
    // the vertex colours.
    public static class GLPixels
    {
        // One red quad over the unit square of the orthographic projection.
        public static void UnitQuad(Material material)
        {
            GL.LoadOrtho();
            material.SetPass(0);
            GL.Begin(GL.QUADS);
            GL.Color(new Color(1, 0, 0, 1));
            GL.Vertex3(0, 0, 0);
            GL.Vertex3(0, 1, 0);
            GL.Vertex3(1, 1, 0);
            GL.Vertex3(1, 0, 0);
            GL.End();
        }

        public static void EmptyBatch()
        {
            GL.Begin(GL.TRIANGLES);
            GL.End();
        }

        // The colour of triangle t: its index in red and green.
        static Color TriangleColor(int t)
        {
            return new Color((t % 256 + 0.5f) / 255f, (t / 256 * 64 + 32 + 0.5f) / 255f, 1, 1);
        }

        // Count triangles, two to each 4 x 2 pixel cell split from its bottom-left to its
        // top-right corner (the lower one first), cells left to right and bottom to top.
        public static void Triangles(Material material, int size, int count)
        {
            GL.LoadPixelMatrix(0, size, 0, size);
            material.SetPass(0);
            GL.Begin(GL.TRIANGLES);
            int columns = size / 4;
            for (int t = 0; t < count; ++t)
            {
                int cell = t / 2;
                float x = cell % columns * 4;
                float y = cell / columns * 2;
                GL.Color(TriangleColor(t));
                if (t % 2 == 0)
                {
                    GL.Vertex3(x, y, 0);
                    GL.Vertex3(x + 4, y, 0);
                    GL.Vertex3(x + 4, y + 2, 0);
                }
                else
                {
                    GL.Vertex3(x, y, 0);
                    GL.Vertex3(x + 4, y + 2, 0);
                    GL.Vertex3(x, y + 2, 0);
                }
            }
            GL.End();
        }

        // A strip of count vertices zigzagging between x = 0 and x = size in one colour, flat at
        // y = 0 up to vertex pair risePair and at y = size after it: only the two triangles
        // between pairs risePair and risePair + 1 cover anything, and they cover the surface.
        public static void Strip(Material material, int size, int count, int risePair)
        {
            GL.LoadPixelMatrix(0, size, 0, size);
            material.SetPass(0);
            GL.Begin(GL.TRIANGLE_STRIP);
            GL.Color(new Color(0, 1, 0, 1));
            for (int i = 0; i < count; ++i)
                GL.Vertex3(i % 2 == 0 ? 0 : size, i / 2 <= risePair ? 0 : size, 0);
            GL.End();
        }
    }
}
