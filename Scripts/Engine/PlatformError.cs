using System;
using System.Runtime.InteropServices;

namespace VexelEngine
{
    // A platform error object held for scripts: its code, description and failure reason.
    // The wrapper keeps the object alive until it is finalised.
    public sealed class PlatformError
    {
        IntPtr m_Object;

        [DllImport("__Internal")]
        static extern IntPtr VexelNSObject_RetainObject(IntPtr obj);
        [DllImport("__Internal")]
        static extern void VexelNSObject_ReleaseObject(IntPtr obj);
        [DllImport("__Internal")]
        static extern int VexelNSError_Code(IntPtr error);
        [DllImport("__Internal")]
        static extern IntPtr VexelNSError_Description(IntPtr error);
        [DllImport("__Internal")]
        static extern IntPtr VexelNSError_Reason(IntPtr error);

        PlatformError(IntPtr error)
        {
            m_Object = VexelNSObject_RetainObject(error);
        }

        ~PlatformError()
        {
            VexelNSObject_ReleaseObject(m_Object);
        }

        // Null for a null object, which is not retained.
        public static PlatformError CreateNSError(IntPtr error)
        {
            return error == IntPtr.Zero ? null : new PlatformError(error);
        }

        public int code { get { return VexelNSError_Code(m_Object); } }
        public string description { get { return Marshal.PtrToStringAnsi(VexelNSError_Description(m_Object)); } }
        public string reason { get { return Marshal.PtrToStringAnsi(VexelNSError_Reason(m_Object)); } }
    }
}
