using System;
using System.Runtime.InteropServices;

namespace VexelEngine
{
    // A managed view of a native record that the engine owns and may free at any time (an
    // animation state). The native record keeps a weak handle to its one view; a freed record
    // sets the pointer to zero, after which the view compares equal to null.
    [StructLayout(LayoutKind.Sequential)]
    public class TrackedReference
    {
        // The native record; must stay the first field.
        internal IntPtr m_Ptr;

        protected TrackedReference() {}

        public static bool operator ==(TrackedReference x, TrackedReference y)
        {
            object left = x;
            object right = y;
            if (right == null && left == null)
                return true;
            if (right == null)
                return x.m_Ptr == IntPtr.Zero;
            if (left == null)
                return y.m_Ptr == IntPtr.Zero;
            return x.m_Ptr == y.m_Ptr;
        }

        public static bool operator !=(TrackedReference x, TrackedReference y)
        {
            return !(x == y);
        }

        public override bool Equals(object o)
        {
            return (o as TrackedReference) == this;
        }

        public override int GetHashCode()
        {
            return (int)m_Ptr;
        }

        // True while the native record lives.
        public static implicit operator bool(TrackedReference exists)
        {
            return exists != null;
        }
    }
}
