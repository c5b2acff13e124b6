using System;
using System.Runtime.InteropServices;

namespace VexelEngine
{
    // A platform object held for scripts through the shell's object functions: retained when
    // wrapped, released when the wrapper is finalised.
    public abstract class PlatformObjectHandle
    {
        protected readonly IntPtr m_Object;

        [DllImport("__Internal")]
        static extern IntPtr VexelNSObject_RetainObject(IntPtr obj);
        [DllImport("__Internal")]
        static extern void VexelNSObject_ReleaseObject(IntPtr obj);

        protected PlatformObjectHandle(IntPtr platformObject)
        {
            m_Object = VexelNSObject_RetainObject(platformObject);
        }

        ~PlatformObjectHandle()
        {
            VexelNSObject_ReleaseObject(m_Object);
        }
    }
}
