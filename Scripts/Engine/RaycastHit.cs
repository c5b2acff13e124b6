using System.Runtime.InteropServices;

namespace VexelEngine
{
    // A 3D ray query's hit, laid out as the engine writes it: point, normal, the hit
    // triangle's index, the distance along the ray, the barycentric (u, v) inside the
    // triangle, then the collider.
    [StructLayout(LayoutKind.Sequential)]
    public struct RaycastHit
    {
        Vector3 m_Point;
        Vector3 m_Normal;
        int m_FaceID;
        float m_Distance;
        Vector2 m_UV;
        Collider m_Collider;

        public Vector3 point { get { return m_Point; } set { m_Point = value; } }
        public Vector3 normal { get { return m_Normal; } set { m_Normal = value; } }
        public float distance { get { return m_Distance; } set { m_Distance = value; } }

        // (1 - (u + v), u, v) inside the hit triangle. The first weight follows from the other
        // two, so a value read and written back is unchanged.
        public Vector3 barycentricCoordinate
        {
            get { return new Vector3(1.0f - (m_UV.y + m_UV.x), m_UV.x, m_UV.y); }
            set { m_UV = new Vector2(value.y, value.z); }
        }
        public int triangleIndex { get { return m_FaceID; } }
        public Collider collider { get { return m_Collider; } }

        // The rigid body the hit collider is attached to; null without a collider.
        public Rigidbody rigidbody { get { return m_Collider != null ? m_Collider.attachedRigidbody : null; } }
    }
}
