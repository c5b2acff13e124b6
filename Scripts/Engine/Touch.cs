using System.Runtime.InteropServices;

namespace VexelEngine
{
    // One touch of the current frame, laid out like the touch slots' public record (40 bytes).
    [StructLayout(LayoutKind.Sequential)]
    public struct Touch
    {
        int m_TouchId;
        Vector2 m_Position;
        Vector2 m_RawPosition;
        Vector2 m_PositionDelta;
        float m_TimeDelta;
        int m_TapCount;
        TouchPhase m_Phase;

        // The index of the slot the finger holds, stable while it stays down.
        public int touchId { get { return m_TouchId; } }
        // Screen pixels, origin bottom left.
        public Vector2 position { get { return m_Position; } }
        // The reference view's points, origin top left.
        public Vector2 rawPosition { get { return m_RawPosition; } }
        public Vector2 deltaPosition { get { return m_PositionDelta; } }
        public float deltaTime { get { return m_TimeDelta; } }
        public int tapCount { get { return m_TapCount; } }
        public TouchPhase phase { get { return m_Phase; } }
    }
}
