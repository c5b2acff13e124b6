using System;
using VexelEngine;

namespace GameTablesFuzz
{
    // One fuzz input as the game's four balance tables and its kinds table: the text split at
    // its first four NUL characters into the character, skill and touch, wave, monster and kinds
    // texts (a part the input lacks is a missing file). The tables read every part, keeping
    // what comes before a bad line; any exception escapes to the native side, which stops the
    // run.
    public static class GameTablesFeed
    {
        static readonly string[] s_Paths = {
            GameTables.CharacterPath, GameTables.SkillAndTouchPath, GameTables.MonsterWavePath, GameTables.MonsterPath,
            GameTables.KindsPath,
        };
        static readonly char[] s_PartSeparator = { '\0' };
        static string[] s_Parts = new string[0];
        static GameTables s_Tables;

        static string PartAt(string path)
        {
            int index = Array.IndexOf(s_Paths, path);
            return index >= 0 && index < s_Parts.Length ? s_Parts[index] : null;
        }

        // The number of records found at a few keys afterwards.
        public static int Feed(string text)
        {
            s_Parts = text.Split(s_PartSeparator, s_Paths.Length);
            if (s_Tables == null)
            {
                GameTables.TextSource = PartAt;
                s_Tables = new GameObject("tables", typeof(GameTables)).GetComponent<GameTables>();
            }
            s_Tables.Init();
            int found = 0;
            for (int key = -1; key <= 2; ++key)
            {
                found += s_Tables.GetCharacter(key) != null ? 1 : 0;
                found += s_Tables.GetSkill(key) != null ? 1 : 0;
                found += s_Tables.GetTouch(key) != null ? 1 : 0;
                found += s_Tables.GetMonster(key) != null ? 1 : 0;
                MonsterWaveAtt wave = s_Tables.GetWave(key);
                if (wave != null)
                    found += wave.lastUsedSlot;
            }
            GameKinds kinds = GameTables.Kinds;
            found += kinds.names.Count + kinds.WavesPerStage + kinds.WavesPerBoss + kinds.PrefabPath(kinds.BossKind).Length;
            return found;
        }
    }
}
