using System.Runtime.CompilerServices;

namespace VexelEngine
{
    public class Component : Object
    {
    }

    public class Behaviour : Component
    {
    }

    public class MonoBehaviour : Behaviour
    {
        // Whether the immediate-mode GUI lays this behaviour's controls out automatically.
        public extern bool useGUILayout
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }

    public class Transform : Component
    {
    }

    public sealed class GameObject : Object
    {
    }

    public class ScriptableObject : Object
    {
    }
}
