using System.Runtime.InteropServices;

namespace VexelEngine
{
    // One accelerometer sample in g, with the seconds since the previous one.
    [StructLayout(LayoutKind.Sequential)]
    public struct AccelerationEvent
    {
        float x;
        float y;
        float z;
        float m_TimeDelta;

        public Vector3 acceleration { get { return new Vector3(x, y, z); } }
        public float deltaTime { get { return m_TimeDelta; } }
    }
}
