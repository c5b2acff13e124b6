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

        public static string SetWidth(Texture texture)
        {
            return Outcomes.Of(() => texture.width = 3) + "|" + Outcomes.Of(() => texture.height = 3);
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
    }
}
