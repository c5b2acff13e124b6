using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    // A sprite whose border, pixel size, texture and texture rectangles a case sets, filling its
    // own lists so a case reads the quads back.
    public class TestSprite : UISpriteBase
    {
        public Vector4 border;
        public float pixelSize = 1f;
        public bool premultiplied;
        public Texture texture;
        public Rect outer = new Rect(0f, 0f, 1f, 1f);
        public Rect inner = new Rect(0f, 0f, 1f, 1f);
        public readonly BetterList<Vector3> vertices = new BetterList<Vector3>();
        public readonly BetterList<Vector2> uvs = new BetterList<Vector2>();
        public readonly BetterList<Color32> colours = new BetterList<Color32>();

        public override Vector4 GetBorder()
        {
            return border;
        }

        public override float GetPixelSize()
        {
            return pixelSize;
        }

        public override bool GetPremultipliedAlpha()
        {
            return premultiplied;
        }

        public override Texture GetMainTexture()
        {
            return texture;
        }

        public override void FillGeometry(BetterList<Vector3> v, BetterList<Vector2> u, BetterList<Color32> c)
        {
            FillGeometry(v, u, c, outer, inner);
        }

        // The number of quads of a fresh fill.
        public int Fill()
        {
            vertices.Clear();
            uvs.Clear();
            colours.Clear();
            FillGeometry(vertices, uvs, colours);
            return vertices.count / 4;
        }

        public bool ChangedFlag()
        {
            return m_Changed;
        }

        public void ClearChangedFlag()
        {
            m_Changed = false;
        }
    }

    public static class SpriteCases
    {
        static TestSprite Sprite(string name, int width, int height, SpriteDrawMode mode)
        {
            TestSprite sprite = KitScene.Object(name, null, 0, 0).AddComponent<TestSprite>();
            sprite.width = width;
            sprite.height = height;
            sprite.drawMode = mode;
            return sprite;
        }

        // Rounded to 4 places, so sums of float texture coordinates compare as written.
        static void AddRounded(float value)
        {
            Add(System.Math.Round((double)value, 4));
        }

        // A quad's bottom-left and top-right corners: x0, y0, x1, y1.
        static void AddRect(TestSprite s, int quad)
        {
            AddRounded(s.vertices[quad * 4].x);
            AddRounded(s.vertices[quad * 4].y);
            AddRounded(s.vertices[quad * 4 + 2].x);
            AddRounded(s.vertices[quad * 4 + 2].y);
        }

        static void AddUvRect(TestSprite s, int quad)
        {
            AddRounded(s.uvs[quad * 4].x);
            AddRounded(s.uvs[quad * 4].y);
            AddRounded(s.uvs[quad * 4 + 2].x);
            AddRounded(s.uvs[quad * 4 + 2].y);
        }

        public static double[] Modes()
        {
            Texture texture = Native.NewTexture();
            Native.SetTextureSize(100, 100);
            Begin();
            TestSprite nine = Sprite("Nine", 100, 50, SpriteDrawMode.NineSlice);
            nine.texture = texture;
            Add(nine.Fill());
            nine.drawMode = SpriteDrawMode.PerSide;
            Add(nine.Fill());
            AddRect(nine, 0);

            nine.drawMode = SpriteDrawMode.NineSlice;
            nine.border = new Vector4(10, 5, 20, 8);
            nine.inner = new Rect(0.1f, 0.05f, 0.7f, 0.87f);
            nine.centreMode = SpriteRegionMode.RegionHidden;
            Add(nine.Fill());
            nine.centreMode = SpriteRegionMode.RegionStretched;
            Add(nine.Fill());
            // Column by column from the left, each from the bottom: the fourth quad is the
            // middle column's bottom cell, the sixth its top cell.
            AddRect(nine, 3);
            AddUvRect(nine, 3);
            AddRounded(nine.vertices[5 * 4 + 1].y);

            Native.SetTextureSize(40, 40);
            TestSprite tiled = Sprite("Tiled", 100, 50, SpriteDrawMode.Tiled);
            tiled.texture = texture;
            Add(tiled.Fill());
            AddRect(tiled, 2);
            AddRounded(tiled.uvs[2 * 4 + 2].x);
            AddRect(tiled, 3);
            AddRounded(tiled.uvs[3 * 4 + 2].y);

            Native.SetTextureSize(3, 3);
            tiled.inner = new Rect(0f, 0f, 0.5f, 1f);
            Add(tiled.Fill());
            tiled.texture = null;
            tiled.inner = new Rect(0f, 0f, 1f, 1f);
            Add(tiled.Fill());
            TestSprite side = Sprite("Side", 20, 20, SpriteDrawMode.PerSide);
            side.texture = texture;
            side.border = new Vector4(1, 1, 1, 1);
            side.inner = new Rect(0f, 0f, 0.5f, 0.5f);
            side.centreMode = SpriteRegionMode.RegionTiled;
            Add(side.Fill() > 0);

            TestSprite bad = Sprite("Bad", 10, 10, (SpriteDrawMode)7);
            bad.texture = texture;
            Add(bad.Fill());
            return End();
        }

        public static double[] Settings()
        {
            Begin();
            TestSprite s = Sprite("Fill", 10, 10, SpriteDrawMode.Filled);
            s.SetFillAmount(-0.5f);
            Add(s.GetFillAmount());
            s.SetFillAmount(2f);
            Add(s.GetFillAmount());
            s.ClearChangedFlag();
            s.SetFillAmount(1f);
            Add(s.ChangedFlag());

            TestSprite n = Sprite("Min", 10, 10, SpriteDrawMode.NineSlice);
            n.border = new Vector4(3, 0, 4, 0);
            Add(n.GetMinWidth());
            n.pixelSize = 0.5f;
            n.border = new Vector4(5, 0, 0, 0);
            Add(n.GetMinWidth());
            n.drawMode = SpriteDrawMode.Stretched;
            n.border = new Vector4(30, 30, 30, 30);
            Add(n.GetMinWidth());

            TestSprite m = Sprite("Mirror", 100, 100, SpriteDrawMode.NineSlice);
            m.border = new Vector4(10, 0, 2, 0);
            m.inner = new Rect(0.1f, 0f, 0.88f, 1f);
            m.mirror = SpriteMirror.MirrorX;
            m.Fill();
            Add(m.vertices[2].x - m.vertices[0].x);
            AddRounded(m.uvs[0].x);
            AddRounded(m.uvs[2].x);

            TestSprite c = Sprite("Colour", 10, 10, SpriteDrawMode.Stretched);
            c.color = new Color(0.5f, 0.5f, 0.5f, 1f);
            Native.SetColorSpace(1);
            c.Fill();
            Add(c.colours[0].r);
            Add(c.colours[3].a);
            Native.SetColorSpace(0);
            c.Fill();
            Add(c.colours[0].r);
            c.premultiplied = true;
            c.color = new Color(1f, 1f, 1f, 0.5f);
            c.RecomputeFinalAlpha(Time.frameCount);
            c.Fill();
            Add(c.colours[0].r);
            Add(c.colours[0].a);
            return End();
        }

        // Fills of a 100 x 20 sprite centred at the origin, (-50, -10, 50, 10), uvs 0..1.
        public static double[] Fills()
        {
            Begin();
            TestSprite s = Sprite("Bar", 100, 20, SpriteDrawMode.Filled);
            s.fillDirection = SpriteFillDirection.HorizontalBar;
            s.fillAmount = 0.0009f;
            Add(s.Fill());
            s.fillAmount = 1f;
            Add(s.Fill());
            s.fillAmount = 0.25f;
            s.Fill();
            Add(s.vertices[2].x);
            Add(s.uvs[2].x);
            s.invertFill = true;
            s.Fill();
            Add(s.vertices[0].x);
            Add(s.uvs[0].x);

            TestSprite w = Sprite("Sweep", 100, 100, SpriteDrawMode.Filled);
            w.fillDirection = SpriteFillDirection.FullSweep;
            w.fillAmount = 0.25f;
            Add(w.Fill());
            AddRect(w, 0);
            w.fillAmount = 0.5f;
            Add(w.Fill());
            AddRect(w, 0);
            AddRect(w, 1);
            w.invertFill = true;
            w.fillAmount = 0.25f;
            Add(w.Fill());
            AddRect(w, 0);

            w.invertFill = false;
            w.fillDirection = SpriteFillDirection.HalfSweep;
            w.fillAmount = 0.5f;
            Add(w.Fill());
            AddRect(w, 0);
            w.fillDirection = SpriteFillDirection.QuarterSweep;
            w.fillAmount = 0.9995f;
            Add(w.Fill());
            AddRect(w, 0);

            // An eighth: the top-left quarter cut along its diagonal through the centre, so
            // one corner of the quarter moves onto the centre's diagonal and the uvs follow.
            w.fillDirection = SpriteFillDirection.FullSweep;
            w.fillAmount = 0.125f;
            Add(w.Fill());
            bool uvsFollow = true;
            for (int i = 0; i < 4; ++i)
            {
                Vector3 p = w.vertices[i];
                Vector2 t = w.uvs[i];
                AddRounded(p.x);
                AddRounded(p.y);
                uvsFollow &= Mathf.Abs(t.x - (p.x + 50f) / 100f) < 1e-5f && Mathf.Abs(t.y - (p.y + 50f) / 100f) < 1e-5f;
            }
            Add(uvsFollow);
            return End();
        }

        // A widget of 100,000 x 100,000 with 2-unit tiles: stops at the vertex limit.
        public static double[] TileLimit()
        {
            Texture texture = Native.NewTexture();
            Native.SetTextureSize(2, 2);
            Begin();
            TestSprite s = Sprite("Huge", 100000, 100000, SpriteDrawMode.Tiled);
            s.texture = texture;
            Add(s.Fill());
            TestSprite side = Sprite("HugeSide", 100000, 100000, SpriteDrawMode.PerSide);
            side.texture = texture;
            side.border = new Vector4(1, 1, 1, 1);
            side.inner = new Rect(0f, 0f, 0.5f, 0.5f);
            side.centreMode = SpriteRegionMode.RegionTiled;
            Add(side.Fill());
            return End();
        }
    }
}
