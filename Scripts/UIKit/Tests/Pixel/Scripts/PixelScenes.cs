using VexelEngine;
using UIKitTests;

namespace UIKitPixelTests
{
    // The kit's pixel scenes: one test sprite at the centre of the 128 x 128 view, its geometry
    // appended to one draw batch of a panel by hand (the panel's part), uploaded, and the batch
    // object placed at the view's centre. The batch finds its shader by name through the
    // shader name map of the data folder.
    public static class PixelScenes
    {
        const float kCentre = 64f;

        // A texture of one colour.
        static Texture2D Solid(int size, Color colour)
        {
            Texture2D texture = new Texture2D(size, size, TextureFormat.RGBA32, false);
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    texture.SetPixel(x, y, colour);
            texture.Apply(false);
            return texture;
        }

        static TestSprite Sprite(int width, int height, SpriteDrawMode mode, Color colour)
        {
            TestSprite sprite = KitScene.Object("Sprite", null, 0, 0).AddComponent<TestSprite>();
            sprite.width = width;
            sprite.height = height;
            sprite.drawMode = mode;
            sprite.color = colour;
            return sprite;
        }

        // Draws the sprite through a new batch of the named shader (the kit's default when
        // null) with the texture; false when the shader is missing.
        static bool Draw(TestSprite sprite, Texture texture, string shaderName)
        {
            Shader shader = shaderName != null ? Shader.Find(shaderName) : null;
            if (shaderName != null && shader == null)
                return false;
            UIPanel panel = KitScene.Panel("Panel", null, 0, 0);
            UIDrawBatch batch = UIDrawBatch.Create("Batch", panel, null, texture, shader);
            sprite.FillGeometry(batch.vertices, batch.uvs, batch.colours);
            batch.UploadGeometry(1);
            batch.transform.position = new Vector3(kCentre, kCentre, 0f);
            return batch.GetMesh() != null && batch.GetMesh().vertexCount > 0;
        }

        // A 40 x 20 red sprite on a white texture.
        public static bool StretchedRed(string shaderName)
        {
            TestSprite sprite = Sprite(40, 20, SpriteDrawMode.Stretched, Color.red);
            return Draw(sprite, Solid(4, Color.white), shaderName);
        }

        // The same sprite filled to the half from the left.
        public static bool HalfBar()
        {
            TestSprite sprite = Sprite(40, 20, SpriteDrawMode.Filled, Color.red);
            sprite.fillDirection = SpriteFillDirection.HorizontalBar;
            sprite.fillAmount = 0.5f;
            return Draw(sprite, Solid(4, Color.white), null);
        }
    }
}
