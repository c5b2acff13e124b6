using System;
using System.Collections;
using System.Collections.Generic;

namespace Rig
{
    // The object of a JSON value tree: text keys to values, enumerated in the order the keys
    // were first added. The entry list holds the order; the index maps a key to its place in
    // the list. Setting an existing key replaces its value in place; removal closes the gap.
    public class JsonMap : IDictionary<string, object>
    {
        readonly List<KeyValuePair<string, object>> m_Entries = new List<KeyValuePair<string, object>>();
        readonly Dictionary<string, int> m_Index = new Dictionary<string, int>(StringComparer.Ordinal);

        public int Count { get { return m_Entries.Count; } }
        public bool IsReadOnly { get { return false; } }

        public object this[string key]
        {
            get
            {
                object value;
                if (!TryGetValue(key, out value))
                    throw new KeyNotFoundException(key);
                return value;
            }
            set
            {
                int place;
                if (m_Index.TryGetValue(key, out place))
                    m_Entries[place] = new KeyValuePair<string, object>(key, value);
                else
                {
                    m_Index.Add(key, m_Entries.Count);
                    m_Entries.Add(new KeyValuePair<string, object>(key, value));
                }
            }
        }

        public ICollection<string> Keys
        {
            get
            {
                List<string> keys = new List<string>(m_Entries.Count);
                foreach (KeyValuePair<string, object> entry in m_Entries)
                    keys.Add(entry.Key);
                return keys;
            }
        }

        public ICollection<object> Values
        {
            get
            {
                List<object> values = new List<object>(m_Entries.Count);
                foreach (KeyValuePair<string, object> entry in m_Entries)
                    values.Add(entry.Value);
                return values;
            }
        }

        public void Add(string key, object value)
        {
            if (key == null)
                throw new ArgumentNullException("key");
            if (m_Index.ContainsKey(key))
                throw new ArgumentException(RigMessages.JsonKeyPresent + key, "key");
            this[key] = value;
        }

        public void Add(KeyValuePair<string, object> entry) { Add(entry.Key, entry.Value); }

        public bool ContainsKey(string key) { return m_Index.ContainsKey(key); }

        public bool TryGetValue(string key, out object value)
        {
            int place;
            if (m_Index.TryGetValue(key, out place))
            {
                value = m_Entries[place].Value;
                return true;
            }
            value = null;
            return false;
        }

        public bool Remove(string key)
        {
            int place;
            if (!m_Index.TryGetValue(key, out place))
                return false;
            m_Index.Remove(key);
            m_Entries.RemoveAt(place);
            for (int i = place; i < m_Entries.Count; i++)
                m_Index[m_Entries[i].Key] = i;
            return true;
        }

        public bool Remove(KeyValuePair<string, object> entry)
        {
            return Contains(entry) && Remove(entry.Key);
        }

        public bool Contains(KeyValuePair<string, object> entry)
        {
            object value;
            return TryGetValue(entry.Key, out value) && Equals(value, entry.Value);
        }

        public void Clear()
        {
            m_Entries.Clear();
            m_Index.Clear();
        }

        public void CopyTo(KeyValuePair<string, object>[] array, int arrayIndex)
        {
            m_Entries.CopyTo(array, arrayIndex);
        }

        public List<KeyValuePair<string, object>>.Enumerator GetEnumerator() { return m_Entries.GetEnumerator(); }

        IEnumerator<KeyValuePair<string, object>> IEnumerable<KeyValuePair<string, object>>.GetEnumerator()
        {
            return m_Entries.GetEnumerator();
        }

        IEnumerator IEnumerable.GetEnumerator() { return m_Entries.GetEnumerator(); }
    }
}
