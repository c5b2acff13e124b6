using System.Collections.Generic;
using VexelEngine;

namespace VexelBenchmarks
{
    // Sprite lookups by name on a 500-record atlas, with unique names and with every tenth
    // record repeating an earlier name, beside a bare name-to-position dictionary and list
    // access over the same records; 1,000 lookups a pass.
    public static class UIKitAtlasLoops
    {
        public const int kOps = 1000;
        const int kRecords = 500;

        static UISpriteAtlas s_Unique, s_Duplicated;
        static Dictionary<string, int> s_Positions;
        static List<UISpriteData> s_Records;
        static string[] s_Keys;

        static UISpriteAtlas MakeAtlas(string name, bool duplicates)
        {
            UISpriteAtlas atlas = new GameObject(name).AddComponent<UISpriteAtlas>();
            for (int i = 0; i < kRecords; ++i)
            {
                UISpriteData record = new UISpriteData();
                record.name = duplicates && i % 10 == 9 ? "sprite" + (i - 5) : "sprite" + i;
                record.width = 8 + (i & 7);
                atlas.sprites.Add(record);
            }
            return atlas;
        }

        static void Setup()
        {
            if (s_Unique != null)
                return;
            s_Unique = MakeAtlas("Unique atlas", false);
            s_Duplicated = MakeAtlas("Duplicated atlas", true);
            s_Records = s_Unique.sprites;
            s_Positions = new Dictionary<string, int>();
            for (int i = 0; i < s_Records.Count; ++i)
                s_Positions[s_Records[i].name] = i;
            // Keys in a scattered order over names every atlas holds.
            s_Keys = new string[256];
            for (int i = 0; i < s_Keys.Length; ++i)
            {
                int n = (i * 37) % kRecords;
                s_Keys[i] = "sprite" + (n % 10 == 9 ? n - 1 : n);
            }
            if (s_Unique.FindSprite("sprite7") == null || s_Duplicated.FindSprite("sprite4") != s_Duplicated.sprites[9])
                throw new System.InvalidOperationException("the atlases do not answer their records");
        }

        static int Lookups(UISpriteAtlas atlas)
        {
            int width = 0;
            for (int i = 0; i < kOps; ++i)
                width += atlas.FindSprite(s_Keys[i & 255]).width;
            return width;
        }

        public static int AtlasLookups()
        {
            Setup();
            return Lookups(s_Unique);
        }

        public static int DuplicatedAtlasLookups()
        {
            Setup();
            return Lookups(s_Duplicated);
        }

        public static int DictionaryLookups()
        {
            Setup();
            int width = 0;
            int position;
            for (int i = 0; i < kOps; ++i)
                if (s_Positions.TryGetValue(s_Keys[i & 255], out position))
                    width += s_Records[position].width;
            return width;
        }
    }
}
