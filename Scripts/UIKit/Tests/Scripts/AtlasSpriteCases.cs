using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    // An atlas sprite whose rect flag a case can read and clear.
    public class TestAtlasSprite : UIAtlasSprite
    {
        static Texture s_Texture;

        // The host's materials keep no texture: a drawable atlas stands for one.
        public override Texture GetMainTexture()
        {
            if (GetMaterial() == null)
                return null;
            if (s_Texture == null)
                s_Texture = Native.NewTexture();
            return s_Texture;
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

    public static class AtlasSpriteCases
    {
        static UISpriteAtlas DrawableAtlas(string name, params UISpriteData[] records)
        {
            UISpriteAtlas atlas = AtlasCases.Atlas(name, records);
            atlas.spriteMaterial = Native.NewMaterial();
            return atlas;
        }

        static TestAtlasSprite Sprite(string name, GameObject parent, UISpriteAtlas atlas, string spriteName)
        {
            TestAtlasSprite sprite = KitScene.Object(name, parent, 0, 0).AddComponent<TestAtlasSprite>();
            sprite.atlas = atlas;
            sprite.spriteName = spriteName;
            return sprite;
        }

        public static double[] DrawingArea()
        {
            Begin();
            UISpriteData padded = AtlasCases.Record("padded", 0, 0, 30, 20);
            padded.SetPadding(1, 0, 2, 3);
            UISpriteAtlas atlas = DrawableAtlas("AreaAtlas", padded);
            TestAtlasSprite sprite = Sprite("Area", null, atlas, "padded");
            sprite.width = 66;
            sprite.height = 46;
            Add(sprite.GetDrawingArea());
            sprite.drawMode = SpriteDrawMode.NineSlice;
            Add(sprite.GetDrawingArea());
            sprite.mirror = SpriteMirror.MirrorX;
            Add(sprite.GetDrawingArea());
            return End();
        }

        public static double[] Snapping()
        {
            Begin();
            UISpriteData odd = AtlasCases.Record("odd", 0, 0, 31, 20);
            UISpriteData bordered = AtlasCases.Record("bordered", 0, 0, 21, 21);
            bordered.SetBorder(4, 4, 4, 4);
            UISpriteAtlas atlas = DrawableAtlas("SnapAtlas", odd, bordered);
            TestAtlasSprite sprite = Sprite("Snap", null, atlas, "odd");
            sprite.SnapToPixels();
            Add(sprite.width);
            Add(sprite.height);
            sprite.SetSpriteName("bordered");
            sprite.drawMode = SpriteDrawMode.NineSlice;
            sprite.SnapToPixels();
            Add(sprite.width);
            Add(sprite.GetMinWidth());
            sprite.drawMode = SpriteDrawMode.Stretched;
            sprite.SnapToPixels();
            Add(sprite.width);
            sprite.SetSpriteName("missing");
            sprite.SetWidth(50);
            sprite.SnapToPixels();
            Add(sprite.width);
            Add(sprite.IsValid());
            Add(sprite.GetBorder().magnitude);
            Add(sprite.GetSpriteName() == "missing");
            return End();
        }

        public static double[] Names()
        {
            Begin();
            UISpriteAtlas atlas = DrawableAtlas("NameAtlas", AtlasCases.Record("first", 0, 0, 8, 8),
                                                AtlasCases.Record("second", 8, 0, 8, 8));
            TestAtlasSprite sprite = Sprite("Named", null, atlas, "first");
            Add(sprite.GetSpriteData().x);
            sprite.ClearChangedFlag();
            sprite.SetSpriteName("first");
            Add(sprite.ChangedFlag());
            sprite.SetSpriteName("second");
            Add(sprite.ChangedFlag());
            Add(sprite.cachedSprite == null);
            Add(sprite.GetSpriteData().x);

            TestAtlasSprite nameless = Sprite("Nameless", null, null, null);
            nameless.SetAtlas(atlas);
            Add(nameless.GetSpriteName() == "first");
            Add(nameless.GetSpriteData().x);
            return End();
        }

        public static double[] Panels()
        {
            Begin();
            UISpriteAtlas atlas = DrawableAtlas("PanelAtlas", AtlasCases.Record("a", 0, 0, 8, 8));
            UISpriteAtlas other = DrawableAtlas("OtherAtlas", AtlasCases.Record("a", 8, 0, 8, 8));
            UIPanel panel = KitScene.Panel("SpritePanel", null, 0, 0);
            TestAtlasSprite sprite = Sprite("Linked", panel.gameObject, atlas, "a");
            sprite.legacyFillCenter = false;
            Frames.Step(0.02f);
            Add(sprite.panel == panel);
            Add(sprite.centreMode == SpriteRegionMode.RegionHidden);
            Add(sprite.legacyFillCenter);
            Add(sprite.GetFillCenter());
            sprite.SetAtlas(atlas);
            Add(sprite.panel == panel);
            sprite.SetAtlas(other);
            Add(sprite.panel == null);
            Add(sprite.GetSpriteData().x);
            Object.DestroyImmediate(panel.gameObject);
            return End();
        }

        // Every widget of a changed atlas takes it again and looks its record up anew.
        public static double[] AtlasChanges()
        {
            Begin();
            UISpriteAtlas atlas = DrawableAtlas("ChangedAtlas", AtlasCases.Record("a", 0, 0, 8, 8));
            UISpriteAtlas high = DrawableAtlas("HighAtlas", AtlasCases.Record("a", 16, 0, 16, 16));
            TestAtlasSprite sprite = Sprite("Follows", null, atlas, "a");
            Add(sprite.GetSpriteData().x);
            atlas.SetReplacement(high);
            Add(sprite.GetSpriteData().x);
            Add(sprite.GetAtlas() == atlas);
            return End();
        }
    }
}
