using System.Globalization;
using VexelEngine;

namespace GameBenchmarks
{
    // The start-up path's two script loops beside their plain peers: loading the four tables
    // against splitting the same texts and parsing every field as an integer; the eight
    // verified reads of the saved progress against eight bare preference reads.
    public static class GameStartupLoops
    {
        static string[] texts;
        static GameTables tables;
        static readonly string[] Keys = { "gold", "characterLevel", "skillLevel", "touchLevel", "stage", "soundOn", "musicOn" };
        public static long sink;

        public static void Setup(string character, string skillTouch, string wave, string monster)
        {
            texts = new[] { character, skillTouch, wave, monster };
            string[] paths = { GameTables.CharacterPath, GameTables.SkillAndTouchPath, GameTables.MonsterWavePath,
                               GameTables.MonsterPath };
            GameTables.TextSource = path => texts[System.Array.IndexOf(paths, path)];
            tables = new GameObject("tables", typeof(GameTables)).GetComponent<GameTables>();
            SaveStore.Entries = new PlayerPrefsEntries();
            foreach (string key in Keys)
                SaveStore.SetInt(key, key.Length * 1000);
            SaveStore.SetString("playerName", "bench");
        }

        public static void LoadTables()
        {
            tables.Init();
        }

        public static void SplitAndParse()
        {
            long total = 0;
            foreach (string text in texts)
            {
                foreach (string line in text.Split('\n'))
                {
                    foreach (string field in line.Split(','))
                    {
                        int value;
                        if (int.TryParse(field, NumberStyles.Integer, CultureInfo.InvariantCulture, out value))
                            total += value;
                    }
                }
            }
            sink = total;
        }

        public static void VerifiedReads()
        {
            long total = 0;
            foreach (string key in Keys)
                total += SaveStore.GetInt(key, 0);
            total += SaveStore.GetString("playerName", "").Length;
            sink = total;
        }

        public static void BareReads()
        {
            long total = 0;
            foreach (string key in Keys)
                total += PlayerPrefs.GetInt(key, 0);
            total += PlayerPrefs.GetString("playerName", "").Length;
            sink = total;
        }
    }
}
