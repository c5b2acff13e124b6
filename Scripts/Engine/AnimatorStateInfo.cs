using System.Runtime.InteropServices;

namespace VexelEngine
{
    // The state an animator layer is in: its name hashes, where it is and how long it lasts.
    [StructLayout(LayoutKind.Sequential)]
    public struct AnimatorStateInfo
    {
        int m_Name;
        int m_Path;
        int m_FullPath;
        float m_NormalizedTime;
        float m_Length;
        int m_Tag;
        int m_Loop;

        // Whole passes plus the fraction of the current one.
        public float normalizedTime { get { return m_NormalizedTime; } }
        // Seconds of one pass.
        public float length { get { return m_Length; } }
    }
}
