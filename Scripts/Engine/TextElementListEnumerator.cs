using System;
using System.Collections;
using System.Collections.Generic;

namespace VexelEngine
{
    // Steps through a resizable list, reading the list's array and count anew at each step
    // and allocating nothing. State 0 before the first step, 1 after an element was produced,
    // -1 once finished or disposed.
    public sealed class TextElementListEnumerator<T> : IEnumerator<T> where T : struct
    {
        T m_Current;
        internal ResizableList<T> m_Owner;
        int m_Index;
        int m_State;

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
            int state = m_State;
            m_State = -1;
            if (state == 0)
                m_Index = 0;
            else if (state == 1)
                m_Index = m_Index + 1;
            else
                return false;
            if (m_Index >= m_Owner.m_Count)
                return false;
            m_Current = m_Owner.m_Elements[m_Index];
            m_State = 1;
            return true;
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
