using System.Runtime.InteropServices;

namespace VexelEngine
{
    // The network identity of a network view, laid out as its native twin: a scene view's ID
    // carries the level prefix, an allocated one type 0. All zero is unassigned.
    [StructLayout(LayoutKind.Sequential)]
    public struct NetworkViewID
    {
        internal uint levelPrefix;
        internal uint m_ID;
        internal uint m_Type;

        public static NetworkViewID unassigned
        {
            get { return new NetworkViewID(); }
        }

        public override int GetHashCode()
        {
            return (int)(levelPrefix ^ m_ID ^ m_Type);
        }

        public override bool Equals(object other)
        {
            if (!(other is NetworkViewID))
                return false;
            var id = (NetworkViewID)other;
            return id.levelPrefix == levelPrefix && id.m_ID == m_ID && id.m_Type == m_Type;
        }

        public static bool operator ==(NetworkViewID lhs, NetworkViewID rhs)
        {
            return lhs.Equals(rhs);
        }

        public static bool operator !=(NetworkViewID lhs, NetworkViewID rhs)
        {
            return !lhs.Equals(rhs);
        }

        public override string ToString()
        {
            if (m_Type == 1)
                return "SceneID: " + m_ID + " Level Prefix: " + levelPrefix;
            return "AllocatedID: " + m_ID;
        }
    }
}
