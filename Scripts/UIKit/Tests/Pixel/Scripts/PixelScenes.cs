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

        // A texture of a 4-texel blue ring around a green centre, sampled texel by texel.
        static Texture2D Framed(int size, int ring)
        {
            Texture2D texture = new Texture2D(size, size, TextureFormat.RGBA32, false);
            texture.filterMode = FilterMode.Point;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                {
                    bool border = x < ring || y < ring || x >= size - ring || y >= size - ring;
                    texture.SetPixel(x, y, border ? Color.blue : Color.green);
                }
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
            sprite.RecomputeFinalAlpha(1);
            return sprite;
        }

        // Draws the sprite through a new batch of the named shader (the kit's default when
        // null) with the texture; false when the shader is missing.
        static bool Draw(TestSprite sprite, Texture texture, string shaderName)
        {
            return Draw(sprite, texture, shaderName, null);
        }

        // The same under a panel set up by the caller (null for a plain one).
        static bool Draw(TestSprite sprite, Texture texture, string shaderName, UIPanel panel)
        {
            Shader shader = shaderName != null ? Shader.Find(shaderName) : null;
            if (shaderName != null && shader == null)
                return false;
            if (panel == null)
                panel = KitScene.Panel("Panel", null, 0, 0);
            UIDrawBatch batch = UIDrawBatch.Create("Batch", panel, null, texture, shader);
            batch.panel = panel;
            if (sprite != null)
                sprite.FillGeometry(batch.vertices, batch.uvs, batch.colours);
            else
                UIText.EmitText(s_Text, batch.vertices, batch.uvs, batch.colours);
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

        // A 64 x 32 nine-slice of a 16 x 16 texture whose 4-texel border is blue, its centre
        // green.
        public static bool NineSlice()
        {
            TestSprite sprite = Sprite(64, 32, SpriteDrawMode.NineSlice, Color.white);
            sprite.texture = Framed(16, 4);
            sprite.border = new Vector4(4f, 4f, 4f, 4f);
            sprite.inner = new Rect(0.25f, 0.25f, 0.5f, 0.5f);
            return Draw(sprite, sprite.texture, null);
        }

        // The red sprite at half alpha through the premultiplied shader.
        public static bool HalfAlphaPremultiplied()
        {
            TestSprite sprite = Sprite(40, 20, SpriteDrawMode.Stretched, new Color(1f, 0f, 0f, 0.5f));
            sprite.premultiplied = true;
            return Draw(sprite, Solid(4, Color.white), "UIKit/Premultiplied Colored");
        }

        // An 80 x 80 white sprite under a soft-clipping panel whose 60 x 60 clip, softness 8,
        // sits at the centre.
        public static bool SoftClip()
        {
            TestSprite sprite = Sprite(80, 80, SpriteDrawMode.Stretched, Color.white);
            UIPanel panel = KitScene.Panel("Clipping panel", null, 0, 0);
            panel.clipping = PanelClipMode.SoftClip;
            panel.softClipCount = 1;
            panel.batchClipRange = new Vector4(0f, 0f, 30f, 30f);
            // The panel's own pass derives the range from the region.
            panel.clipRegion = new Vector4(0f, 0f, 60f, 60f);
            panel.clipSoftness = new Vector2(8f, 8f);
            return Draw(sprite, Solid(4, Color.white), null, panel);
        }

        static string s_Text;

        // "AB" printed in the text fixture's font, every glyph a solid white rectangle of a
        // white texture.
        public static bool PrintedText()
        {
            UIBitmapFont font = TextFixture.MakeFont();
            TextFixture.Reset(font);
            s_Text = "AB";
            return Draw(null, Solid(128, Color.white), null);
        }

        // A symbol's sprite in an atlas whose material is the kit's default shader: with no
        // texture on the material the symbol is not valid; once the texture is there it takes
        // the sprite's metrics. Answers the validations and the metrics, one per word.
        public static string SymbolValidity()
        {
            UISpriteAtlas atlas = new GameObject("Atlas").AddComponent<UISpriteAtlas>();
            atlas.spriteMaterial = new Material(Shader.Find(UIKitTexts.DefaultShader));
            UISpriteData sprite = new UISpriteData();
            sprite.name = "smile";
            sprite.x = 8;
            sprite.y = 16;
            sprite.width = 20;
            sprite.height = 10;
            sprite.paddingLeft = 2;
            sprite.paddingRight = 3;
            sprite.paddingTop = 1;
            atlas.sprites.Add(sprite);
            BitmapFontSymbol symbol = new BitmapFontSymbol();
            symbol.sequence = ":)";
            symbol.spriteName = "smile";

            System.Text.StringBuilder text = new System.Text.StringBuilder();
            System.Globalization.CultureInfo invariant = System.Globalization.CultureInfo.InvariantCulture;
            text.Append(symbol.Validate(atlas) ? "valid" : "invalid");
            text.Append(symbol.sprite == null ? " none" : " sprite");
            atlas.spriteMaterial.mainTexture = new Texture2D(64, 32);
            text.Append(symbol.Validate(atlas) ? " valid" : " invalid");
            text.Append(symbol.sprite == sprite ? " sprite" : " none");
            Rect uv = symbol.GetUVRect();
            text.AppendFormat(invariant, " {0} {1} {2} {3} {4} {5} {6} {7} {8}", symbol.GetAdvance(),
                              symbol.GetOffsetX(), symbol.GetOffsetY(), symbol.GetWidth(), symbol.GetHeight(),
                              uv.x, uv.y, uv.width, uv.height);
            return text.ToString();
        }
    }
}
