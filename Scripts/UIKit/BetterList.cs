using System;
using System.Collections;
using System.Collections.Generic;

// The kit's growable list, for per-frame code that must not reallocate: the storage only
// grows (doubling, never below 32 slots), Clear keeps it, and callers may fill `items` and set
// `count` themselves. Invariant kept by the list's own operations: 0 <= count <= capacity, and
// count > 0 implies storage. Slots at count and above are spare: Remove, RemoveAt and Pop
// reset the slot they vacate to the default value; Clear leaves the slots as they were.
// Main thread only.
public class BetterList<T>
{
    // The storage, its length the capacity; null until the first growth, after Release, and
    // after Trim or ToArray of an empty list.
    public T[] items;
    // The elements in use: items[0] .. items[count - 1].
    public int count;

    // A positive answer puts left after right.
    public delegate int ItemCompare(T left, T right);

    // A new enumerator on every call; a loop over items up to count allocates nothing.
    public IEnumerator<T> GetEnumerator()
    {
        return new Enumerator(this);
    }

    // The index is checked against the capacity, not against count: an index in
    // [count, capacity) reaches a spare slot.
    public T this[int i]
    {
        get
        {
            if (items == null)
                throw new IndexOutOfRangeException();
            return items[i];
        }
        set
        {
            if (items == null)
                throw new IndexOutOfRangeException();
            items[i] = value;
        }
    }

    void Grow()
    {
        int capacity = items != null ? Math.Max(items.Length << 1, 32) : 32;
        T[] grown = new T[capacity];
        if (items != null && count > 0)
            items.CopyTo(grown, 0);
        items = grown;
    }

    public void Add(T item)
    {
        if (items == null || count == items.Length)
            Grow();
        items[count++] = item;
    }

    // Appends source[0] .. source[length - 1] in one copy, growing as Add would (doubling) until
    // they fit. A null source or a length of 0 or less adds nothing; a length past the
    // source's end stops there.
    public void AddRange(T[] source, int length)
    {
        if (source == null || length <= 0)
            return;
        if (length > source.Length)
            length = source.Length;
        while (items == null || count + length > items.Length)
            Grow();
        Array.Copy(source, 0, items, count, length);
        count += length;
    }

    // Inserts before items[index]; any index outside [0, count) appends. A full list grows
    // first, whatever the index.
    public void Insert(int index, T item)
    {
        if (items == null || count == items.Length)
            Grow();
        if (index > -1 && index < count)
        {
            for (int i = count; i > index; --i)
                items[i] = items[i - 1];
            items[index] = item;
            ++count;
        }
        else
        {
            Add(item);
        }
    }

    // Compares through the element type's default equality, so a stored null is found and
    // never asked to compare itself.
    public bool Contains(T item)
    {
        return IndexOf(item) != -1;
    }

    public int IndexOf(T item)
    {
        if (items == null)
            return -1;
        EqualityComparer<T> comparer = EqualityComparer<T>.Default;
        for (int i = 0; i < count; ++i)
            if (comparer.Equals(items[i], item))
                return i;
        return -1;
    }

    // Removes the first element equal to the item.
    public bool Remove(T item)
    {
        int index = IndexOf(item);
        if (index == -1)
            return false;
        RemoveAt(index);
        return true;
    }

    // Nothing happens for an index outside [0, count).
    public void RemoveAt(int index)
    {
        if (items == null || index < 0 || index >= count)
            return;
        --count;
        items[index] = default(T);
        for (int i = index; i < count; ++i)
            items[i] = items[i + 1];
        items[count] = default(T);
    }

    // The last element, removed; the default value for an empty list.
    public T Pop()
    {
        if (items == null || count == 0)
            return default(T);
        T last = items[--count];
        items[count] = default(T);
        return last;
    }

    public void Clear()
    {
        count = 0;
    }

    public void Release()
    {
        count = 0;
        items = null;
    }

    // Shrinks the storage to exactly count slots; an empty list drops it.
    public void Trim()
    {
        if (count > 0)
        {
            if (count < items.Length)
            {
                T[] trimmed = new T[count];
                Array.Copy(items, trimmed, count);
                items = trimmed;
            }
        }
        else
        {
            items = null;
        }
    }

    // Trims and answers the list's own storage, not a copy (null for an empty list).
    public T[] ToArray()
    {
        Trim();
        return items;
    }

    // A bubble sort that restarts each pass just before the first exchange of the last one.
    // Only a positive comparison exchanges, so the sort is stable; fewer than two elements
    // make no comparison.
    public void Sort(ItemCompare comparer)
    {
        int start = 0;
        int last = count - 1;
        bool swapped = true;
        while (swapped)
        {
            swapped = false;
            for (int i = start; i < last; ++i)
            {
                if (comparer(items[i], items[i + 1]) > 0)
                {
                    T swap = items[i];
                    items[i] = items[i + 1];
                    items[i + 1] = swap;
                    swapped = true;
                }
                else if (!swapped)
                {
                    start = i == 0 ? 0 : i - 1;
                }
            }
        }
    }

    // Re-reads the list's count and storage at every step, so it follows a list that changes
    // under it. States: 0 not started, 1 after yielding an element, -1 finished.
    public class Enumerator : IEnumerator<T>
    {
        T m_Current;
        readonly BetterList<T> m_List;
        int m_Index;
        int m_State;

        public Enumerator(BetterList<T> list)
        {
            m_List = list;
        }

        public T Current
        {
            get { return m_Current; }
        }

        object IEnumerator.Current
        {
            get { return m_Current; }
        }

        public bool MoveNext()
        {
            if (m_State == 0)
            {
                if (m_List.items == null)
                {
                    m_State = -1;
                    return false;
                }
                m_Index = 0;
            }
            else if (m_State == 1)
            {
                ++m_Index;
            }
            else
            {
                return false;
            }
            if (m_Index < m_List.count)
            {
                m_Current = m_List.items[m_Index];
                m_State = 1;
                return true;
            }
            m_State = -1;
            return false;
        }

        public void Dispose()
        {
            m_State = -1;
        }

        public void Reset()
        {
            throw new NotSupportedException();
        }
    }
}
