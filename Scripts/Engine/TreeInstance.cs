using System.Runtime.InteropServices;

namespace VexelEngine
{
    // One placed tree, laid out as the terrain's own record (arrays of it are copied as
    // blocks): the position in fractions of the terrain's size, scales relative to the
    // prototype, the tint and light-map colours as bytes, the prototype's index, and the
    // squared camera distance the renderer last computed.
    [StructLayout(LayoutKind.Sequential)]
    public struct TreeInstance
    {
        Vector3 m_Position;
        float m_WidthScale;
        float m_HeightScale;
        Color32 m_Color;
        Color32 m_LightmapColor;
        int m_Index;
        float m_TemporaryDistance;

        public Vector3 position { get { return m_Position; } set { m_Position = value; } }
        public float widthScale { get { return m_WidthScale; } set { m_WidthScale = value; } }
        public float heightScale { get { return m_HeightScale; } set { m_HeightScale = value; } }
        // Stored as bytes: channels clamp to [0, 1] and truncate, NaN gives 0.
        public Color color { get { return m_Color; } set { m_Color = value; } }
        public Color lightmapColor { get { return m_LightmapColor; } set { m_LightmapColor = value; } }
        public int index { get { return m_Index; } set { m_Index = value; } }
        public float sqrCameraDistance { get { return m_TemporaryDistance; } set { m_TemporaryDistance = value; } }
    }
}
