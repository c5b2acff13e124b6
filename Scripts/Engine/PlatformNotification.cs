using System;
using System.Runtime.InteropServices;

namespace VexelEngine
{
    // A platform notification object held for scripts: its name.
    public sealed class PlatformNotification : PlatformObjectHandle
    {
        [DllImport("__Internal")]
        static extern IntPtr VexelNSNotification_Name(IntPtr notification);

        PlatformNotification(IntPtr notification) : base(notification)
        {
        }

        // Null for a null object, which is not retained.
        public static PlatformNotification CreateNSNotification(IntPtr notification)
        {
            return notification == IntPtr.Zero ? null : new PlatformNotification(notification);
        }

        public string name { get { return Marshal.PtrToStringAnsi(VexelNSNotification_Name(m_Object)); } }
    }
}
