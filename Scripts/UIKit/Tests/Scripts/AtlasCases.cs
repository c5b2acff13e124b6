using System.Collections.Generic;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    public static class AtlasCases
    {
        public static UISpriteData Record(string name, int x, int y, int width, int height)
        {
            UISpriteData sprite = new UISpriteData();
            sprite.name = name;
            sprite.SetRect(x, y, width, height);
            return sprite;
        }

        public static UISpriteAtlas Atlas(string name, params UISpriteData[] records)
        {
            UISpriteAtlas atlas = KitScene.Object(name, null, 0, 0).AddComponent<UISpriteAtlas>();
            atlas.sprites.AddRange(records);
            return atlas;
        }

        static void AddNames(BetterList<string> names, params string[] expected)
        {
            bool same = names.count == expected.Length;
            for (int i = 0; same && i < expected.Length; ++i)
                same = names.items[i] == expected[i];
            Add(same);
        }

        public static double[] Lookup()
        {
            Begin();
            UISpriteAtlas atlas = Atlas("Lookup", Record("a", 0, 0, 1, 1), Record("x", 1, 0, 1, 1),
                                        Record("x", 2, 0, 1, 1));
            Add(atlas.FindSprite("") == null);
            Add(atlas.FindSprite(null) == null);
            Add(atlas.nameIndex.Count);
            Add(atlas.FindSprite("x").x);
            // Found again through the index, which the duplicate leaves smaller than the list.
            Add(atlas.FindSprite("x").x);
            Add(atlas.nameIndex.Count);
            atlas.sprites.Add(Record("late", 9, 0, 1, 1));
            Add(atlas.FindSprite("late").x);
            Add(atlas.nameIndex.Count);
            atlas.sprites.Add(null);
            Add(atlas.FindSprite("a").x);
            Add(atlas.FindSprite("missing") == null);
            atlas.SetSpriteList(new List<UISpriteData> { Record("a", 5, 0, 1, 1) });
            Add(atlas.FindSprite("a").x);
            return End();
        }

        public static double[] Replacement()
        {
            Begin();
            UISpriteAtlas a = Atlas("A", Record("only-a", 0, 0, 1, 1));
            UISpriteAtlas b = Atlas("B", Record("only-b", 7, 0, 1, 1));
            Material ma = Native.NewMaterial(), mb = Native.NewMaterial();
            a.spriteMaterial = ma;
            b.spriteMaterial = mb;
            b.pixelSize = 2f;
            a.SetReplacement(b);
            Add(a.GetPixelSize());
            Add(a.GetMaterial() == mb);
            Add(a.FindSprite("only-b").x);
            Add(a.FindSprite("only-a") == null);
            Add(a.GetReplacement() == b);
            Add(a.spriteMaterial == null);
            a.SetPixelSize(3f);
            Add(b.pixelSize);

            // B -> A would close a loop of two: B's link is cut first.
            b.SetReplacement(a);
            Add(b.GetReplacement() == a);
            Add(a.GetReplacement() == null);
            b.SetReplacement(b);
            Add(b.GetReplacement() == null);

            // A -> B -> C, then C -> A: refused with a warning, the chain stays as it was.
            UISpriteAtlas c = Atlas("C");
            a.SetReplacement(b);
            b.SetReplacement(c);
            c.SetReplacement(a);
            Add(c.GetReplacement() == null);
            Add(a.GetPixelSize() == c.GetPixelSize());
            Add(UISpriteAtlas.AreRelated(a, c));
            Add(UISpriteAtlas.AreRelated(c, a));
            Add(UISpriteAtlas.AreRelated(a, null));
            return End();
        }

        // A looped chain in stored data: walks end after the hop limit with an error.
        public static double[] StoredLoop()
        {
            Begin();
            UISpriteAtlas a = Atlas("LoopA"), b = Atlas("LoopB"), c = Atlas("LoopC");
            b.replacement = c;
            c.replacement = b;
            Add(UISpriteAtlas.AreRelated(a, b));
            a.SetReplacement(b);
            Add(a.GetReplacement() == null);
            return End();
        }

        public static double[] Settings()
        {
            Begin();
            UISpriteAtlas atlas = Atlas("Settings");
            atlas.SetPixelSize(10f);
            Add(atlas.GetPixelSize());
            atlas.SetPixelSize(0.1f);
            Add(atlas.GetPixelSize());

            return End();
        }

        public static double[] Legacy()
        {
            Begin();
            // The host's materials keep no texture: the conversion takes its 512 x 512 stand-in size.
            UISpriteAtlas atlas = Atlas("Legacy");
            atlas.spriteMaterial = Native.NewMaterial();
            atlas.legacyCoordinates = AtlasCoordinateMode.TextureCoordinates;
            UIAtlasLegacySprite old = new UIAtlasLegacySprite();
            old.name = "old";
            old.outer = new Rect(0.125f, 0.5f, 0.0625f, 0.0625f);
            old.inner = new Rect(0.125f + 4f / 512f, 0.5f + 2f / 512f, 0.0625f - 8f / 512f, 0.0625f - 4f / 512f);
            old.paddingLeft = 0.25f;
            atlas.legacySprites.Add(old);
            UISpriteData sprite = atlas.FindSprite("old");
            Add(sprite.x);
            Add(sprite.y);
            Add(sprite.width);
            Add(sprite.height);
            Add(sprite.paddingLeft);
            Add(sprite.borderLeft, sprite.borderBottom, sprite.borderRight, sprite.borderTop);
            Add(atlas.legacySprites.Count);

            UISpriteAtlas bare = Atlas("LegacyBare");
            bare.legacySprites.Add(new UIAtlasLegacySprite());
            Add(bare.GetSpriteList().Count);
            Add(bare.legacySprites.Count);
            return End();
        }

        public static double[] Names()
        {
            Begin();
            UISpriteAtlas atlas = Atlas("Names", Record("Button", 0, 0, 1, 1), Record("btn red", 0, 0, 1, 1),
                                        Record("", 0, 0, 1, 1), Record("Red Btn Big", 0, 0, 1, 1),
                                        Record("red", 0, 0, 1, 1), Record("ButtonDown", 0, 0, 1, 1));
            AddNames(atlas.FindSpriteNames("BUTTON"), "Button");
            AddNames(atlas.FindSpriteNames("red btn"), "btn red", "Red Btn Big");
            AddNames(atlas.FindSpriteNames(""), "Button", "btn red", "Red Btn Big", "red", "ButtonDown");
            atlas.SortByName();
            Add(atlas.sprites[0].name == "" && atlas.sprites[1].name == "btn red" && atlas.sprites[2].name == "Button");
            return End();
        }
    }
}
