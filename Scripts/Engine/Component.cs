using System;
using System.Runtime.CompilerServices;

namespace VexelEngine
{
    public class Component : Object
    {
        // The first component of the type on this component's game object, or null.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Component GetComponent(Type type);
        // Every component of the type on the game object, in an array of Component.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Component[] GetComponents(Type type);
        // The same in an array of the type.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal extern Component[] GetComponentsWithCorrectReturnType(Type type);
    }
}
