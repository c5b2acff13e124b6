using System;
using System.Runtime.CompilerServices;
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

        // The hit's texture coordinate in the mesh's first and second UV sets; (0, 0) on the
        // primitive colliders.
        public Vector2 textureCoord { get { return TexCoord(0); } }
        public Vector2 textureCoord2 { get { return TexCoord(1); } }

        [Obsolete("Use textureCoord2")]
        public Vector2 textureCoord1 { get { return TexCoord(1); } }

        // The second UV set's coordinate, where the lightmap is sampled; placed in the lightmap
        // by the tiling (x, y) and offset (z, w) of the collider's renderer, when it has one.
        public Vector2 lightmapCoord
        {
            get
            {
                Vector2 coord = TexCoord(1);
                Renderer renderer = m_Collider != null ? m_Collider.renderer : null;
                if (renderer != null)
                {
                    Vector4 tilingOffset = renderer.lightmapTilingOffset;
                    coord.x = coord.x * tilingOffset.x + tilingOffset.z;
                    coord.y = coord.y * tilingOffset.y + tilingOffset.w;
                }
                return coord;
            }
        }

        public Collider collider { get { return m_Collider; } }

        // The rigid body the hit collider is attached to; null without a collider.
        public Rigidbody rigidbody { get { return m_Collider != null ? m_Collider.attachedRigidbody : null; } }

        // The rigid body's transform, else the collider's; null without a collider.
        public Transform transform
        {
            get
            {
                Rigidbody body = rigidbody;
                if (body != null)
                    return body.transform;
                return m_Collider != null ? m_Collider.transform : null;
            }
        }

        Vector2 TexCoord(int channel)
        {
            Vector2 result;
            INTERNAL_CALL_CalculateRaycastTexCoord(out result, m_Collider, ref m_UV, ref m_Point, m_FaceID, channel);
            return result;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_CalculateRaycastTexCoord(out Vector2 result, Collider collider, ref Vector2 uv,
                                                                  ref Vector3 point, int faceIndex, int channel);
    }
}
