using System.Runtime.InteropServices;

namespace VexelEngine
{
    // What a 2D collision message tells its receiver, filled by the engine: the other side's
    // rigid body and collider, one contact per touching point, and the velocity of the
    // receiver's body relative to the other's.
    [StructLayout(LayoutKind.Sequential)]
    public class Collision2D
    {
#pragma warning disable 0169, 0649
        internal Rigidbody2D m_Rigidbody;
        internal Collider2D m_Collider;
        internal ContactPoint2D[] m_Contacts;
        internal Vector2 m_RelativeVelocity;
#pragma warning restore 0169, 0649
    }
}
