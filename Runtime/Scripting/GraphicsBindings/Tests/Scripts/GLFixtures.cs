using System;
using VexelEngine;

namespace BindingTests
{
    public static class GLCalls
    {
        public static string Begin(int mode)
        {
            return Outcomes.Of(() => GL.Begin(mode));
        }

        public static void Push(int times)
        {
            for (int i = 0; i < times; ++i)
                GL.PushMatrix();
        }

        public static void Pop(int times)
        {
            for (int i = 0; i < times; ++i)
                GL.PopMatrix();
        }

        public static void MultTwice(Matrix4x4 m)
        {
            GL.MultMatrix(m);
            GL.MultMatrix(m);
        }

        public static string ModelView()
        {
            Matrix4x4 m = GL.modelview;
            return m.m00 + "," + m.m03 + "," + m.m13 + "," + m.m11;
        }

        public static void SetColor(Color c)
        {
            GL.Color(c);
        }

        public static void InvalidateState()
        {
            GL.InvalidateState();
        }

        public static void LoadPixelMatrix()
        {
            GL.LoadPixelMatrix();
        }

        public static void Viewport(Rect rect)
        {
            GL.Viewport(rect);
        }

        // Whether the GPU matrix equals the given one, element by element.
        public static string GPUProjection(Matrix4x4 p, bool renderIntoTexture)
        {
            Matrix4x4 gpu = GL.GetGPUProjectionMatrix(p, renderIntoTexture);
            for (int i = 0; i < 16; ++i)
                if (gpu[i] != p[i])
                    return "changed at " + i;
            return "same";
        }

        public static void Clear(Color c)
        {
            GL.Clear(true, true, c);
        }
    }
}
