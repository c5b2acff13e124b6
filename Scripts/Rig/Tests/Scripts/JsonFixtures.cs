using System;
using System.Collections.Generic;
using System.IO;
using Rig;
using static VexelTesting.CaseResults;

namespace RigTests
{
    public static class JsonFixtures
    {
        // A source that records whether the reader closed it.
        sealed class ClosingSource : StringReader
        {
            public bool closed;
            public ClosingSource(string text) : base(text) { }
            protected override void Dispose(bool disposing)
            {
                closed = true;
                base.Dispose(disposing);
            }
        }

        static object Read(string text) { return JsonText.ReadValue(new StringReader(text)); }

        static bool IsFloats(object value, params float[] expected)
        {
            List<object> list = value as List<object>;
            if (list == null || list.Count != expected.Length)
                return false;
            for (int i = 0; i < expected.Length; i++)
                if (!(list[i] is float) || (float)list[i] != expected[i])
                    return false;
            return true;
        }

        // Each row of the reader's lenient rules and its character-level errors.
        public static double[] Reading()
        {
            Begin();
            Add(IsFloats(Read("[1, 2.5, -3e2]"), 1f, 2.5f, -300f));
            Add(IsFloats(Read("[1 2]"), 1f, 2f));
            Add(IsFloats(Read("[1,,2,]"), 1f, 2f));
            JsonMap one = Read("{,\"a\":1,}") as JsonMap;
            Add(one != null && one.Count == 1 && (float)one["a"] == 1f);
            JsonMap ordered = (JsonMap)Read("{\"b\":1,\"a\":2}");
            List<string> keys = new List<string>();
            foreach (KeyValuePair<string, object> entry in ordered)
                keys.Add(entry.Key);
            Add(keys.Count == 2 && keys[0] == "b" && keys[1] == "a");
            Add(Read("{\"a\" 1}") == null);
            Add(Read("{\"a\":1") == null);
            Add(Read("") == null && Read(" \n\t ") == null);
            Add((string)Read("\"x\\u0041\\/\\q\"") == "xA/");
            Add((string)Read("\"abc") == "abc");
            Add(IsFloats(Read("[12abc, -]"), 0f, 0f));
            Add(Read("tru") == null && Read("True") == null);
            Add(Read("[true, false, null]") is List<object>);
            ClosingSource rest = new ClosingSource("{} garbage");
            JsonMap empty = JsonText.ReadValue(rest) as JsonMap;
            Add(empty != null && empty.Count == 0 && rest.closed);
            ClosingSource badDigit = new ClosingSource("\"\\u00zz\"");
            Add(RaisesWith<FormatException>(() => JsonText.ReadValue(badDigit), RigMessages.JsonEscapeNotHex + "z"));
            Add(badDigit.closed);
            ClosingSource cutOff = new ClosingSource("\"\\u00");
            Add(RaisesWith<OverflowException>(() => JsonText.ReadValue(cutOff), RigMessages.JsonEscapeCutOff));
            Add(cutOff.closed);
            Add(JsonText.ReadValue(null) == null);
            return End();
        }

        // Number words: the grammar is checked before the float parser, out-of-range numbers
        // read as 0, and a repeated key keeps its first place with the later value.
        public static double[] Numbers()
        {
            Begin();
            Add(IsFloats(Read("[-Infinity, -NaN, 1e39, -1e39, 1e-50, 0x10, 1.5e, 1.2.3, 5., -0.25E+1]"), 0, 0, 0, 0,
                         0, 0, 0, 0, 5, -2.5f));
            JsonMap twice = (JsonMap)Read("{\"a\":1,\"b\":2,\"a\":3}");
            List<string> keys = new List<string>(twice.Keys);
            Add(keys.Count == 2 && keys[0] == "a" && keys[1] == "b" && (float)twice["a"] == 3f);
            return End();
        }

        // Faults that would hang or overflow the stack: a colon where an element stands, and
        // nesting without bound.
        public static double[] Faults()
        {
            Begin();
            Add(Read("[1, :2]") == null);
            Add(Read("{\"a\":[:],\"b\":1}") == null);
            Add(Read(new string('[', 512) + new string(']', 512)) is List<object>);
            Add(RaisesWith<RigException>(() => Read(new string('[', 513)), RigMessages.JsonTooDeep));
            Add(RaisesWith<RigException>(() => Read(new string('{', 1) + "\"a\":" + new string('[', 600)),
                                         RigMessages.JsonTooDeep));
            return End();
        }

        public static double[] Writing()
        {
            Begin();
            JsonMap map = new JsonMap();
            map["a"] = new List<object> {1f, true, null};
            Add(JsonText.WriteValue(map) == "{\"a\":[1,true,null]}");
            Add(JsonText.WriteValue("\u00e9") == "\"\\u00e9\"");
            Add(JsonText.WriteValue("a/b\"\\\n\t") == "\"a/b\\\"\\\\\\n\\t\"");
            Add(JsonText.WriteValue(new object[] {'c', 7, -2L, 0.1f, false}) == "[\"c\",7,-2,0.1,false]");

            JsonMap tree = new JsonMap();
            tree["name"] = "tr\u00e9e \"q\" \b\f\r\u0001";
            tree["numbers"] = new List<object> {0f, -1.5f, 3e-7f, 0.1f, 16777216f, 123.456f};
            JsonMap inner = new JsonMap();
            inner["z"] = false;
            inner["y"] = null;
            inner["x"] = new List<object>();
            tree["inner"] = inner;
            string text = JsonText.WriteValue(tree);
            Add(JsonText.WriteValue(Read(text)) == text);
            Add(Same(Read(text), tree));
            return End();
        }

        static bool Same(object a, object b)
        {
            if (a == null || b == null)
                return a == null && b == null;
            if (a is JsonMap && b is JsonMap)
            {
                List<KeyValuePair<string, object>> x = new List<KeyValuePair<string, object>>((JsonMap)a);
                List<KeyValuePair<string, object>> y = new List<KeyValuePair<string, object>>((JsonMap)b);
                if (x.Count != y.Count)
                    return false;
                for (int i = 0; i < x.Count; i++)
                    if (x[i].Key != y[i].Key || !Same(x[i].Value, y[i].Value))
                        return false;
                return true;
            }
            if (a is List<object> && b is List<object>)
            {
                List<object> x = (List<object>)a, y = (List<object>)b;
                if (x.Count != y.Count)
                    return false;
                for (int i = 0; i < x.Count; i++)
                    if (!Same(x[i], y[i]))
                        return false;
                return true;
            }
            return a.Equals(b);
        }
    }
}
