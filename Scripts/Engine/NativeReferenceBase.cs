using System;
using System.Runtime.InteropServices;

namespace VexelEngine
{
    // The base of managed objects that wrap a native object which is not an engine object:
    // two references are equal when they wrap the same native pointer, and a reference
    // without one equals null.
    [StructLayout(LayoutKind.Sequential)]
    public class NativeReferenceBase
    {
        internal IntPtr m_Ptr;

        static IntPtr PointerOf(NativeReferenceBase reference)
        {
            return (object)reference == null ? IntPtr.Zero : reference.m_Ptr;
        }

        public static bool operator ==(NativeReferenceBase a, NativeReferenceBase b)
        {
            if ((object)a == null && (object)b == null)
                return true;
            return PointerOf(a) == PointerOf(b);
        }

        public static bool operator !=(NativeReferenceBase a, NativeReferenceBase b)
        {
            return !(a == b);
        }

        public static implicit operator bool(NativeReferenceBase exists)
        {
            return exists != null;
        }

        public override bool Equals(object o)
        {
            return this == (o as NativeReferenceBase);
        }

        public override int GetHashCode()
        {
            return unchecked((int)m_Ptr.ToInt64());
        }
    }
}
