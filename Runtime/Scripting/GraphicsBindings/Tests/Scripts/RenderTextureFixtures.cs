using System;
using System.Reflection;
using VexelEngine;

namespace BindingTests
{
    public static class RenderTextures
    {
        // kind picks the constructor: 0 (w, h, depth), 1 with a format, 2 with readWrite too.
        public static RenderTexture Create(int kind, int width, int height, int depth, int readWrite)
        {
            return kind == 0 ? new RenderTexture(width, height, depth)
                   : kind == 1 ? new RenderTexture(width, height, depth, RenderTextureFormat.ARGB32)
                               : new RenderTexture(width, height, depth, RenderTextureFormat.ARGB32,
                                                   (RenderTextureReadWrite)readWrite);
        }

        public static string Describe(RenderTexture texture)
        {
            return texture.width + "x" + texture.height + " depth " + texture.depth + " sRGB " + texture.sRGB +
                   " pot " + texture.isPowerOfTwo + " created " + texture.IsCreated();
        }

        public static string SetDepth(RenderTexture texture, int bits)
        {
            texture.depth = bits;
            return texture.depth.ToString();
        }

        // The power-of-two answer after the size is set and the inert setter is tried.
        public static string PowerOfTwo(RenderTexture texture, int width, int height)
        {
            texture.width = width;
            texture.height = height;
            bool before = texture.isPowerOfTwo;
            texture.isPowerOfTwo = !before;
            return before + "," + texture.isPowerOfTwo;
        }

        // kind 0 (w, h), 1 (w, h, depth), 2 all six.
        public static RenderTexture Temporary(int kind, int width, int height, int depth)
        {
            return kind == 0 ? RenderTexture.GetTemporary(width, height)
                   : kind == 1 ? RenderTexture.GetTemporary(width, height, depth)
                               : RenderTexture.GetTemporary(width, height, depth, RenderTextureFormat.ARGB32,
                                                            RenderTextureReadWrite.Linear, 2);
        }

        public static void ReleaseTemporary(RenderTexture texture)
        {
            RenderTexture.ReleaseTemporary(texture);
        }

        // The description changes tried on a created texture; the values read back after.
        public static string ChangeCreated(RenderTexture texture)
        {
            bool created = texture.Create();
            texture.antiAliasing = 3;
            texture.antiAliasing = 2;
            texture.width = 10;
            return created + " aa " + texture.antiAliasing + " w " + texture.width;
        }

        public static string Buffers(RenderTexture texture, bool depth)
        {
            RenderBuffer buffer = depth ? texture.depthBuffer : texture.colorBuffer;
            BindingFlags flags = BindingFlags.NonPublic | BindingFlags.Instance;
            object id = typeof(RenderBuffer).GetField("m_RenderTextureInstanceID", flags).GetValue(buffer);
            IntPtr pointer = (IntPtr)typeof(RenderBuffer).GetField("m_BufferPtr", flags).GetValue(buffer);
            return id + "," + (pointer != IntPtr.Zero);
        }

        public static string ReleaseActive(RenderTexture texture)
        {
            RenderTexture.active = texture;
            bool wasActive = RenderTexture.active == texture;
            texture.Release();
            return wasActive + "," + (RenderTexture.active == null) + "," + texture.IsCreated();
        }

        public static string Disable(RenderTexture texture)
        {
            RenderTexture.active = texture;
            RenderTexture.enabled = false;
            string outcome = (RenderTexture.active == null) + "," + texture.IsCreated() + "," + RenderTexture.enabled;
            RenderTexture.enabled = true;
            return outcome + "," + RenderTexture.enabled;
        }

        // A 32 x 32 target cleared green and read back into a new texture; the pixel at (5, 5)
        // and the texture's native name.
        public static Texture2D ReadCleared()
        {
            RenderTexture target = new RenderTexture(32, 32, 0, RenderTextureFormat.ARGB32);
            RenderTexture.active = target;
            GL.Clear(false, true, Color.green);
            Texture2D copy = new Texture2D(32, 32, TextureFormat.ARGB32, false);
            copy.ReadPixels(new Rect(0, 0, 32, 32), 0, 0);
            copy.Apply();
            RenderTexture.active = null;
            target.Release();
            return copy;
        }

        public static string PixelAt(Texture2D texture, int x, int y)
        {
            Color c = texture.GetPixel(x, y);
            return c.r + "," + c.g + "," + c.b + "," + c.a;
        }

        // A 2 x 2 texture written as one level of 32-bit colours and applied.
        public static Texture2D Written()
        {
            Texture2D texture = new Texture2D(2, 2, TextureFormat.RGBA32, false);
            texture.SetPixels32(new Color32[] { new Color32(255, 0, 0, 255), new Color32(0, 255, 0, 255),
                                                new Color32(0, 0, 255, 255), new Color32(40, 80, 120, 255) });
            texture.Apply(false);
            return texture;
        }

        // The global property set, then stencil support for the texture and the back buffer,
        // then the texel offset.
        public static string Globals(RenderTexture texture, string property)
        {
            Outcomes.Of(() => texture.SetGlobalShaderProperty(property));
            string offset = Outcomes.Of(() =>
            {
                Vector2 o = texture.GetTexelOffset();
                property = o.x + "," + o.y;
            });
            return RenderTexture.SupportsStencil(texture) + "," + RenderTexture.SupportsStencil(null) + "|" + offset +
                   " " + property;
        }

        public static string Offset(RenderTexture texture)
        {
            Vector2 o = Vector2.zero;
            string outcome = Outcomes.Of(() => o = texture.GetTexelOffset());
            return outcome + " " + o.x + "," + o.y;
        }

        public static string Dimensions(RenderTexture texture)
        {
            texture.isVolume = true;
            string volume = texture.isVolume + "," + texture.isCubemap;
            texture.isCubemap = false;
            return volume + "|" + texture.isVolume + "," + texture.isCubemap;
        }
    }
}
