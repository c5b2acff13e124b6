using System;
using System.Runtime.InteropServices;

namespace VexelEngine
{
    // A platform error object held for scripts: its code, description and failure reason.
    public sealed class PlatformError : PlatformObjectHandle
    {
        [DllImport("__Internal")]
        static extern int VexelNSError_Code(IntPtr error);
        [DllImport("__Internal")]
        static extern IntPtr VexelNSError_Description(IntPtr error);
        [DllImport("__Internal")]
        static extern IntPtr VexelNSError_Reason(IntPtr error);

        PlatformError(IntPtr error) : base(error)
        {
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
