using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace VexelEngine
{
    // The managed wrapper of an engine object. The engine reads and writes the two fields
    // directly, right after the runtime's object header, so they stay first and in this order.
    // A destroyed engine object compares equal to null.
    [StructLayout(LayoutKind.Sequential)]
    public class Object
    {
        internal int m_InstanceID;
        internal IntPtr m_CachedPtr;

        public int GetInstanceID()
        {
            return m_InstanceID;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool CompareBaseObjectsInternal(Object a, Object b);

        public override bool Equals(object other)
        {
            return CompareBaseObjectsInternal(this, other as Object);
        }

        public override int GetHashCode()
        {
            return m_InstanceID;
        }

        public static implicit operator bool(Object exists)
        {
            return !CompareBaseObjectsInternal(exists, null);
        }

        public static bool operator ==(Object a, Object b)
        {
            return CompareBaseObjectsInternal(a, b);
        }

        public static bool operator !=(Object a, Object b)
        {
            return !CompareBaseObjectsInternal(a, b);
        }

        // Destroys the object after t seconds; with no delay its behaviours stop at once.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Destroy(Object obj, float t);

        public static void Destroy(Object obj)
        {
            Destroy(obj, 0.0f);
        }

        // The scene objects of the type in instance-ID order.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object[] FindObjectsOfType(Type type);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object[] FindSceneObjectsOfType(Type type);
        // Assets included.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object[] FindObjectsOfTypeIncludingAssets(Type type);
    }
}
