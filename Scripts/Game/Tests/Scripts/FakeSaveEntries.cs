using System;
using System.Collections.Generic;
using VexelEngine;

namespace GameTests
{
    // Typed entries in memory: a write to a key the refuse test picks raises
    // PlayerPrefsException, and every write and delete is recorded ("SetInt k", "DeleteKey k").
    public sealed class FakeSaveEntries : ISaveEntries
    {
        public readonly Dictionary<string, int> Ints = new Dictionary<string, int>();
        public readonly Dictionary<string, float> Floats = new Dictionary<string, float>();
        public readonly Dictionary<string, string> Strings = new Dictionary<string, string>();
        public readonly List<string> Calls = new List<string>();
        public Func<string, bool> Refuse = key => false;

        public int GetInt(string key, int defaultValue)
        {
            int value;
            return Ints.TryGetValue(key, out value) ? value : defaultValue;
        }

        public float GetFloat(string key, float defaultValue)
        {
            float value;
            return Floats.TryGetValue(key, out value) ? value : defaultValue;
        }

        public string GetString(string key, string defaultValue)
        {
            string value;
            return Strings.TryGetValue(key, out value) ? value : defaultValue;
        }

        public void SetInt(string key, int value) { Write("SetInt", key); Forget(key); Ints[key] = value; }
        public void SetFloat(string key, float value) { Write("SetFloat", key); Forget(key); Floats[key] = value; }
        public void SetString(string key, string value) { Write("SetString", key); Forget(key); Strings[key] = value; }

        public bool HasKey(string key)
        {
            return Ints.ContainsKey(key) || Floats.ContainsKey(key) || Strings.ContainsKey(key);
        }

        public void DeleteKey(string key)
        {
            Calls.Add("DeleteKey " + key);
            Forget(key);
        }

        // Every entry as "key=value", sorted.
        public string Snapshot()
        {
            List<string> entries = new List<string>();
            foreach (var entry in Ints)
                entries.Add(entry.Key + "=" + entry.Value);
            foreach (var entry in Floats)
                entries.Add(entry.Key + "=" + entry.Value.ToString("R", System.Globalization.CultureInfo.InvariantCulture));
            foreach (var entry in Strings)
                entries.Add(entry.Key + "=" + entry.Value);
            entries.Sort(StringComparer.Ordinal);
            return string.Join(";", entries);
        }

        void Write(string call, string key)
        {
            if (Refuse(key))
                throw new PlayerPrefsException("Could not store preference value");
            Calls.Add(call + " " + key);
        }

        void Forget(string key)
        {
            Ints.Remove(key);
            Floats.Remove(key);
            Strings.Remove(key);
        }
    }
}
