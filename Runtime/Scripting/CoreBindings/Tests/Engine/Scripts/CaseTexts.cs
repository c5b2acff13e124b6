using System;
using System.Collections.Generic;
using System.Globalization;
using VexelEngine;

namespace EngineObjectTests
{
    // The results of one table of cases as texts, in order: booleans as "True" or "False",
    // what a call raised as "<exception type>: <message>" (or "none"), vectors rounded to
    // four decimals.
    public static class CaseTexts
    {
        static List<string> s_Texts;

        public static void Begin() { s_Texts = new List<string>(); }
        public static string[] End() { return s_Texts.ToArray(); }

        public static void Add(string text) { s_Texts.Add(text == null ? "(null string)" : text); }
        public static void Add(bool value) { Add(value ? "True" : "False"); }
        public static void Add(int value) { Add(value.ToString(CultureInfo.InvariantCulture)); }
        public static void Add(float value) { Add(value.ToString("R", CultureInfo.InvariantCulture)); }

        public static void Add(Vector3 v)
        {
            Add(string.Format(CultureInfo.InvariantCulture, "({0:F4}, {1:F4}, {2:F4})", Clean(v.x), Clean(v.y),
                              Clean(v.z)));
        }

        // -0.0000 prints as 0.0000.
        static float Clean(float value) { return Math.Abs(value) < 0.00005f ? 0 : value; }

        public static string Raised(Action action)
        {
            try
            {
                action();
                return "none";
            }
            catch (Exception e)
            {
                return e.GetType().Name + ": " + e.Message;
            }
        }

        public static void AddRaised(Action action) { Add(Raised(action)); }
    }
}
