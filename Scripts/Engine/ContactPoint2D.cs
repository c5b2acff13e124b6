using System.Runtime.InteropServices;

namespace VexelEngine
{
    // One touching point of a 2D collision: where, the normal pointing from the other
    // collider towards the receiver's, the other collider and the receiver's own.
    [StructLayout(LayoutKind.Sequential)]
    public struct ContactPoint2D
    {
#pragma warning disable 0169, 0649
        internal Vector2 m_Point;
        internal Vector2 m_Normal;
        internal Collider2D m_Collider;
        internal Collider2D m_OtherCollider;
#pragma warning restore 0169, 0649

        public Vector2 point { get { return m_Point; } }
        public Vector2 normal { get { return m_Normal; } }
        public Collider2D collider { get { return m_Collider; } }
        public Collider2D otherCollider { get { return m_OtherCollider; } }
    }
}
