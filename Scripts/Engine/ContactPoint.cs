using System.Runtime.InteropServices;

namespace VexelEngine
{
    // One touching point of a collision: where, the normal (pointing towards the receiver's
    // collider), the receiver's collider and the other one.
    [StructLayout(LayoutKind.Sequential)]
    public struct ContactPoint
    {
#pragma warning disable 0169, 0649
        internal Vector3 m_Point;
        internal Vector3 m_Normal;
        internal Collider m_ThisCollider;
        internal Collider m_OtherCollider;
#pragma warning restore 0169, 0649

        public Vector3 point { get { return m_Point; } }
        public Vector3 normal { get { return m_Normal; } }
        public Collider thisCollider { get { return m_ThisCollider; } }
        public Collider otherCollider { get { return m_OtherCollider; } }
    }
}
