using VexelEngine;

namespace BindingTests
{
    public static class SpritePixels
    {
        // The texture's whole 4 x 4 rectangle at a quarter pixel per unit: 16 x 16 units.
        public static Sprite MakeSprite(Texture2D texture)
        {
            return Sprite.Create(texture, new Rect(0, 0, 4, 4), new Vector2(0.5f, 0.5f), 0.25f, 0,
                                 SpriteMeshType.FullRect);
        }

        public static void Show(SpriteRenderer renderer, Sprite sprite) { renderer.sprite = sprite; }

        public static void Tint(SpriteRenderer renderer, float r, float g, float b, float a)
        {
            renderer.color = new Color(r, g, b, a);
        }

        // A cubemap filled face by face, each its own grey, and applied.
        public static Cubemap FilledCube()
        {
            Cubemap cubemap = new Cubemap(4, TextureFormat.RGBA32, false);
            for (int face = 0; face < 6; face++)
            {
                Color[] colors = new Color[16];
                for (int i = 0; i < colors.Length; i++)
                    colors[i] = new Color(face / 5.0f, face / 5.0f, face / 5.0f, 1);
                cubemap.SetPixels(colors, (CubemapFace)face);
            }
            cubemap.Apply();
            return cubemap;
        }
    }
}
