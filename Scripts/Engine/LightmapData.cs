using System.Runtime.InteropServices;

namespace VexelEngine
{
    // One lightmap of the scene: the lightmap and its indirect companion (null when absent).
    [StructLayout(LayoutKind.Sequential)]
    public sealed class LightmapData
    {
        internal Texture2D m_Lightmap;
        internal Texture2D m_IndirectLightmap;

        public Texture2D lightmap
        {
            get { return m_Lightmap; }
            set { m_Lightmap = value; }
        }

        public Texture2D indirectLightmap
        {
            get { return m_IndirectLightmap; }
            set { m_IndirectLightmap = value; }
        }

        // The first lightmap again, under its older name.
        public Texture2D primaryLightmap
        {
            get { return m_Lightmap; }
            set { m_Lightmap = value; }
        }
    }
}
