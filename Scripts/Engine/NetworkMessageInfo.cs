using System.Runtime.InteropServices;

namespace VexelEngine
{
    // What the engine tells a remote call or a state callback about the message: when it was
    // sent (seconds), by whom, and for which view. Laid out as the native record that fills it.
    [StructLayout(LayoutKind.Sequential)]
    public struct NetworkMessageInfo
    {
        double m_TimeStamp;
        NetworkPlayer m_Sender;
        NetworkViewID m_ViewID;

        public double timestamp
        {
            get { return m_TimeStamp; }
        }

        public NetworkPlayer sender
        {
            get { return m_Sender; }
        }

        public NetworkViewID viewID
        {
            get { return m_ViewID; }
        }
    }
}
