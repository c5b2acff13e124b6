using System;
using System.Collections.Generic;
using System.Globalization;
using System.Threading;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace GameTests
{
    // The balance tables over texts given by path (a path without text is a missing resource).
    public static class TableFixtures
    {
        // Results of mixed kinds: booleans as 1 or 0, numbers widened.
        static void AddAll(params object[] values)
        {
            foreach (object value in values)
                Add(value is bool ? ((bool)value ? 1.0 : 0.0) : System.Convert.ToDouble(value));
        }

        static GameTables Load(Dictionary<string, string> texts)
        {
            GameTables.TextSource = path =>
            {
                string text;
                return texts.TryGetValue(path, out text) ? text : null;
            };
            GameTables tables = new GameObject("tables", typeof(GameTables)).GetComponent<GameTables>();
            tables.Init();
            return tables;
        }

        static Dictionary<string, string> Texts(string character, string skillTouch, string wave, string monster)
        {
            Dictionary<string, string> texts = new Dictionary<string, string>();
            if (character != null)
                texts[GameTables.CharacterPath] = character;
            if (skillTouch != null)
                texts[GameTables.SkillAndTouchPath] = skillTouch;
            if (wave != null)
                texts[GameTables.MonsterWavePath] = wave;
            if (monster != null)
                texts[GameTables.MonsterPath] = monster;
            return texts;
        }

        static void AddWave(MonsterWaveAtt wave)
        {
            for (int i = 0; i < MonsterWaveAtt.SlotCount; ++i)
                Add(wave.GetSlot(i).hitPoints, wave.GetSlot(i).reward);
            Add(wave.lastUsedSlot);
        }

        public static double[] Records()
        {
            Begin();
            GameTables tables = Load(Texts("1,10,0\n2,12,150\n 7 , 12 ,3\n8,1,9999999999999",
                                           "3,1.5,700,2.25,0.75,900", "8,5,1,0,0,5,2,1,3\n9,1,1,0,0,1,0,0,0",
                                           "1,5000,300"));
            Add(tables.GetCharacter(2).power, tables.GetCharacter(2).upgradeCost);
            Add(tables.GetCharacter(3) == null);
            Add(tables.GetCharacter(7).power, tables.GetCharacter(7).upgradeCost);
            Add(tables.GetCharacter(8).upgradeCost == 9999999999999L);
            SkillAtt skill = tables.GetSkill(3);
            Add(skill.attackFactor, skill.skillFactor, skill.upgradeCost);
            TouchAtt touch = tables.GetTouch(3);
            Add(touch.touchFactor, touch.upgradeCost);
            AddWave(tables.GetWave(8));
            AddWave(tables.GetWave(9));
            Add(tables.GetWave(8).GetSlot(2).hitPoints);
            Add(Raises<IndexOutOfRangeException>(() => tables.GetWave(8).GetSlot(4)));
            Add(Raises<IndexOutOfRangeException>(() => tables.GetWave(8).GetSlot(-1)));
            Add(tables.GetMonster(1).hitPoints, tables.GetMonster(1).reward);
            Add(tables.GetMonster(2) == null);
            return End();
        }

        // Line breaks the tables read as if absent: a trailing one, CRLF, blank and white-space
        // lines.
        public static double[] LineBreaks()
        {
            Begin();
            GameTables tables = Load(Texts("1,10,0\r\n\r\n  \n2,12,150\n", "1,1,1,1,1,1\n", "\n", "1,5,6\r\n"));
            Add(tables.GetCharacter(1).power, tables.GetCharacter(2).upgradeCost);
            AddAll(tables.GetSkill(1) != null, tables.GetTouch(1) != null);
            Add(tables.GetMonster(1).reward);
            return End();
        }

        // One bad line in each file, and no monster file: each file keeps the records before
        // its bad line, and every file is read.
        public static double[] BadLines()
        {
            Begin();
            GameTables tables = Load(Texts("1,10,0\n1,11,0\n2,12,0", "1,1,1,1,1,1\n2,1.5x,1,1,1,1\n3,1,1,1,1,1",
                                           "8,5,1,0,0,5,2,1,3\n9,1,1,0,0,1,0,0\n10,5,1,0,0,5,2,1,3", null));
            Add(tables.GetCharacter(1).power);
            Add(tables.GetCharacter(2) == null);
            AddAll(tables.GetSkill(1) != null, tables.GetTouch(1) != null);
            AddAll(tables.GetSkill(2) == null, tables.GetSkill(3) == null, tables.GetTouch(3) == null);
            AddAll(tables.GetWave(8) != null, tables.GetWave(9) == null, tables.GetWave(10) == null);
            Add(tables.GetMonster(1) == null);
            return End();
        }

        // Damaged tables, three loads of four files: each damage is refused at its line (and
        // ends its file); an empty file, and else the first skipped level, are only logged.
        public static double[] Damage()
        {
            Begin();
            GameTables tables = Load(Texts("1,10,0\n2,12,5\0\n3,1,1", "1,1,1,1,1,1\n2,NaN,1,1,1,1",
                                           "1,5,1,0,0,0,0,0,0\n2,-5,1,0,0,0,0,0,0", ""));
            AddAll(tables.GetCharacter(1) != null, tables.GetCharacter(2) == null, tables.GetCharacter(3) == null);
            AddAll(tables.GetSkill(1) != null, tables.GetSkill(2) == null);
            AddAll(tables.GetWave(1) != null, tables.GetWave(2) == null);
            byte[] damaged = { (byte)'1', (byte)',', 0xFF, (byte)'5', (byte)',', (byte)'6' };
            tables = Load(Texts("0,1,1", "1,Infinity,1,1,1,1", "1,5,1,0,0,0,0,0,0\n4,5,1,0,0,0,0,0,0\n-1,1,1,1,1,1,1,1,1",
                                GameTables.TableText(damaged)));
            AddAll(tables.GetCharacter(0) == null, tables.GetSkill(1) == null);
            AddAll(tables.GetWave(4) != null, tables.GetWave(-1) == null, tables.GetMonster(1) == null);
            Load(Texts("1,-10,0", "1,1,1,1,1e39,1", "1,5,1,0,0,0,0,0,-2", "1,5,6\n3,5,6\n5,5,6"));
            return End();
        }

        // The four shipped tables: every line of each file becomes a record. Results: the
        // number of records of each table and the keys that do not run 1, 2, 3, ...
        public static double[] ShippedTables()
        {
            Begin();
            string folder = Native.ShippedTablesFolder();
            GameTables.TextSource = path => System.IO.File.ReadAllText(folder + "/" + path + ".txt");
            GameTables tables = new GameObject("tables", typeof(GameTables)).GetComponent<GameTables>();
            tables.Init();
            Add(Count(key => tables.GetCharacter(key) != null), Count(key => tables.GetSkill(key) != null),
                Count(key => tables.GetTouch(key) != null), Count(key => tables.GetWave(key) != null),
                Count(key => tables.GetMonster(key) != null));
            return End();
        }

        // The shipped kinds table beside the shipped wave and boss tables. Results: the stage,
        // wave and boss counts, the kinds, the boss's kind, the waves of a stage and of a boss,
        // whether the wave and boss tables hold as many records, a prefab path and a sound name.
        public static double[] ShippedKinds()
        {
            Begin();
            string folder = Native.ShippedTablesFolder();
            GameTables.TextSource = path => System.IO.File.ReadAllText(folder + "/" + path + ".txt");
            GameTables tables = new GameObject("tables", typeof(GameTables)).GetComponent<GameTables>();
            tables.Init();
            GameKinds kinds = GameTables.Kinds;
            AddAll(kinds.stages, kinds.waves, kinds.bosses, kinds.names.Count, kinds.BossKind, kinds.WavesPerStage,
                   kinds.WavesPerBoss, Count(key => tables.GetWave(key) != null) == kinds.waves,
                   Count(key => tables.GetMonster(key) != null) == kinds.bosses,
                   kinds.PrefabPath(kinds.BossKind) == "Actors/Boss", kinds.SoundName(0) == "monster0");
            return End();
        }

        // Damaged kinds tables, one after another. Results per table: the kinds kept and the
        // counts read.
        public static double[] KindsDamage()
        {
            Begin();
            string counts = "stages,3\nwaves,24\nbosses,3\n";
            foreach (string text in new[] {
                         counts + "kind,A\nboss,B\nkind,C", counts + "kind,A\nkind,A\nboss,B", counts + "kind,../A\nboss,B",
                         "stages,3\nstages,4", "stages,0", "levels,3", "stages", counts + "kind,A", counts,
                         "stages,3\r\n\nwaves,24\nbosses,3\nkind,A\nboss,B\n"})
            {
                Dictionary<string, string> texts = Texts("1,10,0", "1,1,1,1,1,1", "1,1,1,0,0,0,0,0,0", "1,1,1");
                texts[GameTables.KindsPath] = text;
                Load(texts);
                GameKinds kinds = GameTables.Kinds;
                AddAll(kinds.names.Count, kinds.stages, kinds.waves, kinds.bosses);
            }
            return End();
        }

        static int Count(Func<int, bool> has)
        {
            int count = 0;
            while (has(count + 1))
                ++count;
            return count;
        }

        // Under a culture whose decimal mark is a comma the tables still read a point.
        public static double[] GermanCulture()
        {
            Begin();
            Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
            GameTables tables = Load(Texts("1,10,0", "3,1.5,700,2.25,0.75,900", "1,1,1,0,0,0,0,0,0", "1,1,1"));
            Add(tables.GetSkill(3).attackFactor, tables.GetSkill(3).skillFactor, tables.GetTouch(3).touchFactor);
            return End();
        }
    }
}
