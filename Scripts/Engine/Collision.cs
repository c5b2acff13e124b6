using System;
using System.Collections;
using System.Runtime.InteropServices;

namespace VexelEngine
{
    // What a collision message tells its receiver, filled by the engine: the other side's
    // velocity relative to the receiver's, its rigid body (null for a static collider) and
    // collider, and the touching points.
    [StructLayout(LayoutKind.Sequential)]
    public class Collision
    {
#pragma warning disable 0169, 0649
        internal Vector3 m_RelativeVelocity;
        internal Rigidbody m_Rigidbody;
        internal Collider m_Collider;
        internal ContactPoint[] m_Contacts;
#pragma warning restore 0169, 0649

        public Vector3 relativeVelocity { get { return m_RelativeVelocity; } }
        public Rigidbody rigidbody { get { return m_Rigidbody; } }
        public Collider collider { get { return m_Collider; } }
        public ContactPoint[] contacts { get { return m_Contacts; } }

        // The other side's rigid body's when it has one, else its collider's.
        public Transform transform
        {
            get { return m_Rigidbody != null ? m_Rigidbody.transform : (m_Collider != null ? m_Collider.transform : null); }
        }
        public GameObject gameObject
        {
            get { return m_Rigidbody != null ? m_Rigidbody.gameObject : (m_Collider != null ? m_Collider.gameObject : null); }
        }

        public virtual IEnumerator GetEnumerator() { return m_Contacts.GetEnumerator(); }

        [Obsolete("Use Collision.relativeVelocity instead.", false)]
        public Vector3 impactForceSum { get { return m_RelativeVelocity; } }
        [Obsolete("Will always return zero.", false)]
        public Vector3 frictionForceSum { get { return Vector3.zero; } }
        [Obsolete("Please use Collision.rigidbody, Collision.transform or Collision.collider instead", false)]
        public Component other { get { return m_Rigidbody != null ? (Component)m_Rigidbody : m_Collider; } }
    }
}
