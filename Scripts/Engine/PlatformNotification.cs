using System;
using System.Runtime.InteropServices;

namespace VexelEngine
{
    // A platform notification object held for scripts: its name. The wrapper keeps the object
    // alive until it is finalised.
    public sealed class PlatformNotification
    {
        IntPtr m_Object;

        [DllImport("__Internal")]
        static extern IntPtr VexelNSObject_RetainObject(IntPtr obj);
        [DllImport("__Internal")]
        static extern void VexelNSObject_ReleaseObject(IntPtr obj);
        [DllImport("__Internal")]
        static extern IntPtr VexelNSNotification_Name(IntPtr notification);

        PlatformNotification(IntPtr notification)
        {
            m_Object = VexelNSObject_RetainObject(notification);
        }

        ~PlatformNotification()
        {
            VexelNSObject_ReleaseObject(m_Object);
        }

        // Null for a null object, which is not retained.
        public static PlatformNotification CreateNSNotification(IntPtr notification)
        {
            return notification == IntPtr.Zero ? null : new PlatformNotification(notification);
        }

        public string name { get { return Marshal.PtrToStringAnsi(VexelNSNotification_Name(m_Object)); } }
    }
}
