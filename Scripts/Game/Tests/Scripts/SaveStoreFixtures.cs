using System;
using System.Collections.Generic;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace GameTests
{
    // The save store over the fake entries; each fixture answers texts, one per case.
    public static class SaveStoreFixtures
    {
        const string Key = "gold";
        const string DigestKey = Key + SaveStore.DigestKeySuffix;
        const string SaltKey = Key + SaveStore.SaltIndexKeySuffix;

        static FakeSaveEntries Fresh()
        {
            FakeSaveEntries entries = new FakeSaveEntries();
            SaveStore.Entries = entries;
            SaveStore.RandomSource = () => VexelEngine.Random.value;
            return entries;
        }

        static string Text(int value) { return value.ToString(System.Globalization.CultureInfo.InvariantCulture); }
        static string Text(float value) { return value.ToString("R", System.Globalization.CultureInfo.InvariantCulture); }

        public static string[] Checks()
        {
            List<string> results = new List<string>();

            FakeSaveEntries entries = Fresh();
            SaveStore.SetInt(Key, 0);
            results.Add(Text(SaveStore.GetInt(Key, 7)));
            entries.Strings.Remove(DigestKey);
            results.Add(Text(SaveStore.GetInt(Key, 7)));

            entries = Fresh();
            SaveStore.SetInt(Key, 5);
            entries.Ints[Key] = 6;
            string before = entries.Snapshot();
            int calls = entries.Calls.Count;
            results.Add(Text(SaveStore.GetInt(Key, 7)));
            results.Add((entries.Snapshot() == before && entries.Calls.Count == calls).ToString());

            entries = Fresh();
            SaveStore.SetInt(Key, 41);
            entries.Ints["gems"] = entries.Ints[Key];
            entries.Strings["gems" + SaveStore.DigestKeySuffix] = entries.Strings[DigestKey];
            entries.Ints["gems" + SaveStore.SaltIndexKeySuffix] = entries.Ints[SaltKey];
            results.Add(Text(SaveStore.GetInt("gems", -1)));

            entries = Fresh();
            SaveStore.SetFloat(Key, 1.0004f);
            results.Add(SaveStore.FloatValueText(1.0004f));
            results.Add(Text(SaveStore.GetFloat(Key, -1f)));
            entries.Floats[Key] = 1.0009f;
            results.Add(Text(SaveStore.GetFloat(Key, -1f)));

            foreach (float value in new float[] { 10000f, 12345.678f, -0.0004f })
                results.Add(SaveStore.FloatValueText(value));

            foreach (int index in new int[] { 10, -1 })
            {
                entries = Fresh();
                SaveStore.SetInt(Key, 3);
                entries.Ints[SaltKey] = index;
                results.Add(Text(SaveStore.GetInt(Key, 7)));
            }

            results.Add(SaveStore.DigestHex(""));
            results.Add(SaveStore.DigestHex("\u00e9"));

            entries = Fresh();
            entries.Refuse = key => key == DigestKey;
            results.Add(Raises<PlayerPrefsException>(() => SaveStore.SetInt(Key, 9)).ToString());
            results.Add(entries.HasKey(Key).ToString());
            results.Add(Text(SaveStore.GetInt(Key, 7)));

            entries = Fresh();
            SaveStore.SetString(Key, "x");
            entries.Calls.Clear();
            SaveStore.DeleteKey(Key);
            results.Add(string.Join(",", entries.Calls.ToArray()));
            results.Add(entries.Snapshot());

            results.Add(SaveStore.DigestInput(SaveStore.IntTag, 3, "42"));
            results.Add(SaveStore.DigestHex(SaveStore.DigestInput(SaveStore.IntTag, 3, "42")));

            entries = Fresh();
            SaveStore.RandomSource = () => 1f;
            SaveStore.SetInt(Key, 12);
            results.Add(Text(entries.Ints[SaltKey]));
            results.Add(Text(SaveStore.GetInt(Key, 7)));
            return results.ToArray();
        }

        // A value whose salt-index entry is gone verifies only if salt 0 was drawn for it: the
        // first seed of the engine random whose first draw gives salt 0, and the first that
        // gives another.
        public static string[] MissingSaltIndex()
        {
            List<string> results = new List<string>();
            foreach (bool wantZero in new bool[] { true, false })
            {
                int seed = 1;
                while (true)
                {
                    VexelEngine.Random.seed = seed;
                    if ((VexelEngine.Random.value < 0.1f) == wantZero)
                        break;
                    ++seed;
                }
                FakeSaveEntries entries = Fresh();
                VexelEngine.Random.seed = seed;
                SaveStore.SetInt(Key, 20);
                results.Add(Text(entries.Ints[SaltKey] == 0 ? 0 : 1));
                entries.Ints.Remove(SaltKey);
                results.Add(Text(SaveStore.GetInt(Key, 7)));
            }
            return results.ToArray();
        }
    }
}
