using System.Runtime.InteropServices;

namespace VexelEngine
{
    // A 2D query's hit, laid out as the engine writes it: the query's reference point at the
    // hit, the hit point, the surface normal, the distance from the query's start, the
    // fraction along the query, then the collider.
    [StructLayout(LayoutKind.Sequential)]
    public struct RaycastHit2D
    {
        Vector2 m_Centroid;
        Vector2 m_Point;
        Vector2 m_Normal;
        float m_Distance;
        float m_Fraction;
        Collider2D m_Collider;

        public Vector2 centroid { get { return m_Centroid; } set { m_Centroid = value; } }
        public Vector2 point { get { return m_Point; } set { m_Point = value; } }
        public Vector2 normal { get { return m_Normal; } set { m_Normal = value; } }
        public float distance { get { return m_Distance; } set { m_Distance = value; } }
        public float fraction { get { return m_Fraction; } set { m_Fraction = value; } }
        public Collider2D collider { get { return m_Collider; } }

        // The 2D rigid body the hit collider is attached to; null without a collider.
        public Rigidbody2D rigidbody { get { return m_Collider != null ? m_Collider.attachedRigidbody : null; } }

        // The rigid body's transform when there is one, else the collider's; null without a collider.
        public Transform transform
        {
            get
            {
                Rigidbody2D body = rigidbody;
                if (body != null)
                    return body.transform;
                return m_Collider != null ? m_Collider.transform : null;
            }
        }

        // Hits without a collider sort after the others, which go by ascending fraction.
        public int CompareTo(RaycastHit2D other)
        {
            if (m_Collider == null)
                return 1;
            if (other.m_Collider == null)
                return -1;
            return m_Fraction.CompareTo(other.m_Fraction);
        }

        // True when the hit has a collider.
        public static implicit operator bool(RaycastHit2D hit)
        {
            return hit.m_Collider != null;
        }
    }
}
