using System;
using System.Runtime.CompilerServices;

namespace VexelEngine
{
    public sealed class GameObject : Object
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Component GetComponent(Type type);
        // Components of the type on this game object, its children or its parents; typed:
        // an array of the type instead of Component.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal extern Component[] GetComponentsInternal(Type type, bool typed, bool recursive,
                                                          bool includeInactive, bool parents);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Component GetComponentByName(string type);
    }
}
