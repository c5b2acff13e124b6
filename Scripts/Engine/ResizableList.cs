using System.Collections;
using System.Collections.Generic;

namespace VexelEngine
{
    // The laid-out text's vertices, characters or lines: the first `count` elements of an
    // array the text generator fills. The count never exceeds the array's length.
    public sealed class TextElementList<T> : IEnumerable<T>
    {
        internal T[] m_Elements;
        internal int m_Count;

        internal TextElementList(T[] elements, int count)
        {
            m_Elements = elements;
            m_Count = count;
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
    }
}
