using System.Runtime.InteropServices;

namespace VexelEngine
{
    // The native ray's layout: origin, then direction.
    [StructLayout(LayoutKind.Sequential)]
    public struct Ray
    {
        Vector3 m_Origin;
        Vector3 m_Direction;

        public Vector3 origin { get { return m_Origin; } set { m_Origin = value; } }
        public Vector3 direction { get { return m_Direction; } }
    }
}
