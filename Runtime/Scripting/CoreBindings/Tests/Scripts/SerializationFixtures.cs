using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using VexelEngine.Serialization;

namespace CoreBindingTests
{
    [Serializable]
    public class ListHolder
    {
        public List<string> names;
        public Dictionary<int, string> labels;
    }

    // The surrogates through the class library's binary formatter, and on records made by
    // hand where the formatter would never produce them.
    public static class SerializationCases
    {
        static readonly StreamingContext s_Context = new StreamingContext(StreamingContextStates.All);

        static object RoundTrip(object graph)
        {
            BinaryFormatter formatter = new BinaryFormatter(new VexelSurrogateSelector(), s_Context);
            MemoryStream stream = new MemoryStream();
            formatter.Serialize(stream, graph);
            stream.Position = 0;
            return formatter.Deserialize(stream);
        }

        static string Members(SerializationInfo info)
        {
            List<string> members = new List<string>();
            foreach (SerializationEntry entry in info)
            {
                string value = entry.Value is Array ? entry.Value.GetType().Name + ":" + Join((IEnumerable)entry.Value)
                                                    : entry.Value.GetType().Name + ":" + entry.Value;
                members.Add(entry.Name + "=" + value);
            }
            return string.Join(" ", members.ToArray());
        }

        static string Join(IEnumerable values)
        {
            List<string> texts = new List<string>();
            foreach (object value in values)
                texts.Add(value.ToString());
            return string.Join(",", texts.ToArray());
        }

        static string Outcome(Func<object> action)
        {
            try
            {
                object result = action();
                return result == null ? "null" : result.GetType().Name + ":" + Join((IEnumerable)result);
            }
            catch (Exception e)
            {
                return e.GetType().Name;
            }
        }

        static SerializationInfo ListRecord(int count, object items)
        {
            SerializationInfo info = new SerializationInfo(typeof(List<int>), new FormatterConverter());
            info.AddValue("_size", count);
            info.AddValue("_items", items);
            info.AddValue("_version", 0);
            return info;
        }

        static object ReadList(SerializationInfo info)
        {
            return ListSerializationSurrogate.Default.SetObjectData(new List<int>(), info, s_Context, null);
        }

        public static string[] Lists()
        {
            List<int> three = new List<int> { 4, 5, 6 };
            SerializationInfo written = new SerializationInfo(typeof(List<int>), new FormatterConverter());
            ListSerializationSurrogate.Default.GetObjectData(three, written, s_Context);
            List<int> back = (List<int>)RoundTrip(three);
            ListHolder holder = new ListHolder { names = new List<string> { "a", "b" } };
            ListHolder holderBack = (ListHolder)RoundTrip(holder);
            return new string[] {
                Members(written),
                back.GetType().Name + ":" + Join(back),
                ((List<string>)RoundTrip(new List<string>())).Count.ToString(),
                Join(holderBack.names),
                // An empty record is read without looking at its elements.
                Outcome(() => ReadList(ListRecord(0, 17))),
                Outcome(() => ReadList(ListRecord(2, new int[] { 8, 9, 10 }))),
                Outcome(() => ReadList(ListRecord(3, new int[] { 8, 9 }))),
                Outcome(() => ReadList(ListRecord(1, 17))),
                Outcome(() => {
                    ListSerializationSurrogate.Default.GetObjectData("not a list", written, s_Context);
                    return null;
                }),
            };
        }

        static string Pairs(Dictionary<string, int> dictionary)
        {
            List<string> pairs = new List<string>();
            foreach (KeyValuePair<string, int> pair in dictionary)
                pairs.Add(pair.Key + "=" + pair.Value);
            return string.Join(",", pairs.ToArray()) + " ignores case " + dictionary.Comparer.Equals("KEY", "key");
        }

        public static string[] Dictionaries()
        {
            Dictionary<string, int> filled = new Dictionary<string, int>(StringComparer.OrdinalIgnoreCase);
            filled.Add("one", 1);
            filled.Add("Two", 2);
            Dictionary<string, int> empty = new Dictionary<string, int>(StringComparer.OrdinalIgnoreCase);
            SerializationInfo emptyRecord = new SerializationInfo(empty.GetType(), new FormatterConverter());
            new DictionarySerializationSurrogate<string, int>().GetObjectData(empty, emptyRecord, s_Context);
            ListHolder holder = new ListHolder { labels = new Dictionary<int, string> { { 3, "three" } } };
            ListHolder holderBack = (ListHolder)RoundTrip(holder);
            return new string[] {
                Pairs((Dictionary<string, int>)RoundTrip(filled)),
                emptyRecord.MemberCount + " " + Pairs((Dictionary<string, int>)RoundTrip(empty)),
                holderBack.labels[3],
            };
        }

        static string Surrogate(Type type)
        {
            VexelSurrogateSelector selector = new VexelSurrogateSelector();
            ISurrogateSelector chosen;
            ISerializationSurrogate surrogate = selector.GetSurrogate(type, s_Context, out chosen);
            return (surrogate == null ? "null" : surrogate.GetType().Name) + " " +
                   (chosen == null ? "null" : (chosen == selector).ToString());
        }

        // Every list type gets the one shared surrogate.
        static string SharedListSurrogate()
        {
            ISurrogateSelector chosen;
            VexelSurrogateSelector selector = new VexelSurrogateSelector();
            return (selector.GetSurrogate(typeof(List<int>), s_Context, out chosen) == ListSerializationSurrogate.Default &&
                    selector.GetSurrogate(typeof(List<string>), s_Context, out chosen) == ListSerializationSurrogate.Default)
                .ToString();
        }

        public static string[] Selector()
        {
            VexelSurrogateSelector selector = new VexelSurrogateSelector();
            return new string[] {
                Surrogate(typeof(List<float>)),
                SharedListSurrogate(),
                Surrogate(typeof(Dictionary<int, string>)),
                Surrogate(typeof(int)),
                Surrogate(typeof(ArrayList)),
                Surrogate(typeof(KeyValuePair<int, int>)),
                Outcome(() => { selector.ChainSelector(new SurrogateSelector()); return null; }),
                Outcome(() => selector.GetNextSelector()),
            };
        }
    }
}
