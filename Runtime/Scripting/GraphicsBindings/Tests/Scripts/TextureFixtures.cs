using System;
using VexelEngine;

namespace BindingTests
{
    public static class Textures
    {
        // The texture the last successful Create made.
        public static Texture2D last;

        // kind picks the constructor: 0 (w, h), 1 (w, h, format, mipmap), 2 with linear.
        public static string Create(int kind, int width, int height, int format, bool mipmap, bool linear)
        {
            last = null;
            return Outcomes.Of(() =>
            {
                TextureFormat f = (TextureFormat)format;
                last = kind == 0   ? new Texture2D(width, height)
                       : kind == 1 ? new Texture2D(width, height, f, mipmap)
                                   : new Texture2D(width, height, f, mipmap, linear);
            });
        }

        // The size as a widget reads it, through the base class's virtual properties.
        public static string Size(Texture texture)
        {
            string size = null;
            string outcome = Outcomes.Of(() => size = texture.width + "x" + texture.height);
            return size ?? outcome;
        }

        // Each mode set in turn, then a code no mode has; the mode read back after each.
        public static string FilterModes(Texture texture)
        {
            string modes = texture.filterMode.ToString();
            foreach (int code in new int[] { 0, 2, 1, 7, -1 })
            {
                texture.filterMode = (FilterMode)code;
                modes += "," + texture.filterMode;
            }
            return modes;
        }

        public static string SetWidth(Texture texture)
        {
            return Outcomes.Of(() => texture.width = 3) + "|" + Outcomes.Of(() => texture.height = 3);
        }

        // Each sampler setting set to its current value, then to a new one.
        public static void SamplerSettings(Texture texture, bool change)
        {
            int step = change ? 1 : 0;
            texture.filterMode = (FilterMode)(((int)texture.filterMode + step) % 3);
            texture.anisoLevel = texture.anisoLevel + step;
            texture.wrapMode = (TextureWrapMode)(((int)texture.wrapMode + step) % 2);
            texture.mipMapBias = texture.mipMapBias + step;
        }

        public static string Sampler(Texture texture)
        {
            return texture.filterMode + " " + texture.anisoLevel + " " + texture.wrapMode + " " + texture.mipMapBias +
                   " " + texture.texelSize.x + "," + texture.texelSize.y;
        }

        public static string AnisoLimits(int forcedMin, int globalMax)
        {
            Texture.anisotropicFiltering = AnisotropicFiltering.ForceEnable;
            Texture.SetGlobalAnisotropicFilteringLimits(forcedMin, globalMax);
            return Texture.anisotropicFiltering.ToString();
        }

        public static string MasterLimit(int limit)
        {
            Texture.masterTextureLimit = limit;
            return Texture.masterTextureLimit.ToString();
        }

        // kind 0: Resize(w, h), 1: Resize(w, h, RGB24, false), 2: Compress.
        public static string Reshape(Texture2D texture, int kind, int width, int height)
        {
            bool result = false;
            string outcome = Outcomes.Of(() =>
            {
                if (kind == 0)
                    result = texture.Resize(width, height);
                else if (kind == 1)
                    result = texture.Resize(width, height, TextureFormat.RGB24, false);
                else
                    texture.Compress(true);
            });
            return outcome + " " + result + " " + texture.width + "x" + texture.height;
        }

        // The rectangles as "x,y,w,h" joined by ";", or "null".
        // The third entry is null.
        public static string Pack(Texture2D atlas, Texture2D a, Texture2D b, Texture2D c, int maximumAtlasSize)
        {
            Texture2D[] textures = new Texture2D[] { a, b, null, c };
            Rect[] rects = maximumAtlasSize == 0 ? atlas.PackTextures(textures, 2)
                                                 : atlas.PackTextures(textures, 2, maximumAtlasSize);
            if (rects == null)
                return "null";
            string text = atlas.width + "x" + atlas.height;
            foreach (Rect r in rects)
                text += ";" + r.x + "," + r.y + "," + r.width + "," + r.height;
            return text;
        }

        // The caret's way: one pixel written, applied, read back.
        public static string SetApplyGet(Texture2D texture, int x, int y)
        {
            string outcome = Outcomes.Of(() =>
            {
                texture.SetPixel(x, y, new Color(0.2f, 0.4f, 1f, 0.6f));
                texture.Apply();
            });
            Color c = Color.clear;
            string read = Outcomes.Of(() => c = texture.GetPixel(x, y));
            return outcome + "|" + read + " " + c.r + "," + c.g + "," + c.b + "," + c.a;
        }

        // Each pixel call on its own, for the readability rule.
        public static string TouchPixels(Texture2D texture)
        {
            return Outcomes.Of(() => texture.SetPixel(0, 0, Color.white)) + "|" +
                   Outcomes.Of(() => texture.GetPixel(0, 0)) + "|" + Outcomes.Of(() => texture.Apply(false)) +
                   "|" + Outcomes.Of(() => texture.Apply(true, true));
        }

        // A 2 x 2 texture painted pixel by pixel (bottom row first: red, green; then blue, a
        // translucent grey) and applied, for drawing.
        public static Texture2D Painted()
        {
            Texture2D texture = new Texture2D(2, 2, TextureFormat.RGBA32, false);
            texture.SetPixel(0, 0, new Color(1, 0, 0, 1));
            texture.SetPixel(1, 0, new Color(0, 1, 0, 1));
            texture.SetPixel(0, 1, new Color(0, 0, 1, 1));
            texture.SetPixel(1, 1, new Color(0.4f, 0.4f, 0.4f, 0.4f));
            texture.Apply(false);
            return texture;
        }

        static string Length(Array array)
        {
            return array == null ? "null" : array.Length.ToString();
        }

        // GetPixels32's length for each level from -1 to the mip count, then SetPixels32 at
        // level -1 and with an array one short of level 0.
        public static string Pixels32Levels(Texture2D texture)
        {
            string lengths = "";
            for (int level = -1; level <= texture.mipmapCount; ++level)
                lengths += Length(texture.GetPixels32(level)) + ",";
            texture.SetPixels32(new Color32[1], -1);
            texture.SetPixels32(new Color32[texture.width * texture.height - 1]);
            return lengths + texture.mipmapCount + "," + (int)texture.format;
        }

        // A block of red written with the level overload at miplevel, then blocks of the given
        // size read and written.
        public static string Blocks(Texture2D texture, int miplevel, int blockWidth, int blockHeight, int colors)
        {
            Color[] red = new Color[colors];
            for (int i = 0; i < red.Length; ++i)
                red[i] = Color.red;
            string outcome = Outcomes.Of(() => texture.SetPixels(red, miplevel));
            Color[] read = null;
            string got = Outcomes.Of(() => read = texture.GetPixels(0, 0, blockWidth, blockHeight));
            string set = Outcomes.Of(() => texture.SetPixels(0, 0, blockWidth, blockHeight, red));
            return outcome + "|" + got + " " + Length(read) + "|" + set;
        }

        public static string LoadRaw(Texture2D texture, int length)
        {
            byte[] data = new byte[length];
            for (int i = 0; i < length; ++i)
                data[i] = (byte)(i + 1);
            return Outcomes.Of(() => texture.LoadRawTextureData(data));
        }

        // The texture's PNG loaded into a new texture, whose 32-bit pixels must match.
        public static string PngRoundTrip(Texture2D texture)
        {
            byte[] png = texture.EncodeToPNG();
            Texture2D copy = new Texture2D(2, 2);
            bool loaded = copy.LoadImage(png);
            Color32[] a = texture.GetPixels32(), b = copy.GetPixels32();
            bool same = a.Length == b.Length;
            for (int i = 0; same && i < a.Length; ++i)
                same = a[i].r == b[i].r && a[i].g == b[i].g && a[i].b == b[i].b && a[i].a == b[i].a;
            return loaded + " " + copy.width + "x" + copy.height + " " + (int)copy.format + " " + same;
        }

        public static string LoadJunk(Texture2D texture)
        {
            byte[] junk = new byte[100];
            for (int i = 0; i < junk.Length; ++i)
                junk[i] = (byte)(i * 7);
            return texture.LoadImage(junk) + " " + texture.width + "x" + texture.height + " " + (int)texture.format;
        }

        public static string EncodeJPG(Texture2D texture, int quality)
        {
            byte[] jpg = null;
            string outcome = Outcomes.Of(() => jpg = quality == -1000 ? texture.EncodeToJPG() : texture.EncodeToJPG(quality));
            return outcome + " " + (jpg != null && jpg.Length > 2 && jpg[0] == 0xFF && jpg[1] == 0xD8);
        }

        public static string ReadScreen(Texture2D texture, float x, float y, float w, float h)
        {
            return Outcomes.Of(() => texture.ReadPixels(new Rect(x, y, w, h), 0, 0));
        }

        // Every pixel call added beside SetPixel, on its own, for the readability rule; then the
        // calls that need no readable texture.
        public static string TouchBlocks(Texture2D texture)
        {
            return Outcomes.Of(() => texture.SetPixels(new Color[1])) + "|" + Outcomes.Of(() => texture.GetPixels()) +
                   "|" + Outcomes.Of(() => texture.SetPixels32(new Color32[1])) + "|" +
                   Outcomes.Of(() => texture.GetPixels32()) + "|" + Outcomes.Of(() => texture.GetPixelBilinear(0, 0)) +
                   "|" + Outcomes.Of(() => texture.LoadRawTextureData(new byte[64])) + "|" +
                   Outcomes.Of(() => texture.EncodeToPNG()) + "|" + Outcomes.Of(() => texture.EncodeToJPG()) + "|" +
                   Outcomes.Of(() => texture.ReadPixels(new Rect(0, 0, 1, 1), 0, 0)) + "#" +
                   Outcomes.Of(() => last = texture.mipmapCount + (int)texture.format > 0 ? null : texture);
        }
    }
}
