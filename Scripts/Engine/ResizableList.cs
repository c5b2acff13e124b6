using System;
using System.Collections;
using System.Collections.Generic;

namespace VexelEngine
{
    // The laid-out text's vertices, characters or lines: the first Count elements of a
    // backing array that the text generator fills in place. Scripts read it; only the
    // generator changes its size.
    public sealed class ResizableList<T> : IList<T> where T : struct
    {
        // Its length is the capacity.
        internal T[] m_Elements;
        internal int m_Count;

        public ResizableList(int capacity)
        {
            if (capacity < 0)
                throw new ArgumentOutOfRangeException("capacity", "A list's capacity cannot be negative");
            m_Elements = new T[capacity];
        }

        public int Count
        {
            get { return m_Count; }
        }

        public int Capacity
        {
            get { return m_Elements.Length; }
        }

        public bool IsReadOnly
        {
            get { return true; }
        }

        // The backing array itself, lent to the native copy for one call.
        public T[] GetBuffer()
        {
            return m_Elements;
        }

        public void SetCapacity(int capacity, bool keepContents)
        {
            if (capacity < 0)
                throw new ArgumentOutOfRangeException("capacity", "A list's capacity cannot be negative");
            if (capacity != m_Elements.Length)
            {
                var elements = new T[capacity];
                if (keepContents)
                    Array.Copy(m_Elements, elements, Math.Min(m_Elements.Length, capacity));
                m_Elements = elements;
            }
            if (m_Count > capacity)
                m_Count = capacity;
            CheckCount();
        }

        // Doubles the capacity (from 1) until it holds n.
        public void EnsureCapacity(int n, bool keepContents)
        {
            if (n <= m_Elements.Length)
                return;
            long capacity = Math.Max(m_Elements.Length, 1);
            while (capacity < n)
                capacity *= 2;
            SetCapacity((int)Math.Min(capacity, int.MaxValue), keepContents);
        }

        public void Resize(int count, bool keepContents)
        {
            if (count < 0)
                throw new ArgumentOutOfRangeException("count", "A list's count cannot be negative");
            EnsureCapacity(count, keepContents);
            m_Count = count;
        }

        public void TrimExcess(bool keepContents)
        {
            if (m_Count < m_Elements.Length)
                SetCapacity(m_Count, keepContents);
        }

        public void CopyFrom(IList<T> collection)
        {
            Resize(collection.Count, false);
            for (int i = 0; i < m_Count; ++i)
                m_Elements[i] = collection[i];
        }

        public T this[int index]
        {
            get
            {
                CheckIndex(index);
                return m_Elements[index];
            }
            set
            {
                CheckIndex(index);
                m_Elements[index] = value;
            }
        }

        // Searches only the first Count elements.
        public int IndexOf(T item)
        {
            CheckCount();
            return Array.IndexOf(m_Elements, item, 0, m_Count);
        }

        public bool Contains(T item)
        {
            return IndexOf(item) != -1;
        }

        public void CopyTo(T[] array, int arrayIndex)
        {
            CheckCount();
            Array.Copy(m_Elements, 0, array, arrayIndex, m_Count);
        }

        public IEnumerator<T> GetEnumerator()
        {
            TextElementListEnumerator<T> enumerator = new TextElementListEnumerator<T>();
            enumerator.m_Owner = this;
            return enumerator;
        }

        IEnumerator IEnumerable.GetEnumerator()
        {
            return GetEnumerator();
        }

        public void Add(T item)
        {
            throw ReadOnly();
        }

        public void Insert(int index, T item)
        {
            throw ReadOnly();
        }

        public bool Remove(T item)
        {
            throw ReadOnly();
        }

        public void RemoveAt(int index)
        {
            throw ReadOnly();
        }

        public void Clear()
        {
            throw ReadOnly();
        }

        static NotSupportedException ReadOnly()
        {
            return new NotSupportedException("The text generator's lists are read-only");
        }

        void CheckIndex(int index)
        {
            if (index < 0 || index >= m_Count)
                throw new ArgumentOutOfRangeException(
                    "index", string.Format("Index {0} is outside the list of {1} elements", index, m_Count));
        }

        void CheckCount()
        {
            if (m_Elements.Length < m_Count)
                throw new InvalidOperationException(
                    string.Format("The list counts {0} elements but holds {1}", m_Count, m_Elements.Length));
        }
    }
}
