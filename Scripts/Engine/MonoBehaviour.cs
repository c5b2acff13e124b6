using System.Runtime.CompilerServices;

namespace VexelEngine
{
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
}
