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

        public Rigidbody2D rigidbody { get { return m_Rigidbody; } }
        public Collider2D collider { get { return m_Collider; } }
        public ContactPoint2D[] contacts { get { return m_Contacts; } }
        public Vector2 relativeVelocity { get { return m_RelativeVelocity; } }

        // The other side's rigid body's when it has one, else its collider's.
        public Transform transform
        {
            get { return m_Rigidbody != null ? m_Rigidbody.transform : (m_Collider != null ? m_Collider.transform : null); }
        }
        public GameObject gameObject
        {
            get { return m_Rigidbody != null ? m_Rigidbody.gameObject : (m_Collider != null ? m_Collider.gameObject : null); }
        }
    }
}
