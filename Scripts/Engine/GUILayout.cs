using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // The immediate-mode GUI's automatic layout: controls placed one under the other.
    public class GUILayout
    {
        // One label laid out with the options.
        public static void Label(string text, params GUILayoutOption[] options)
        {
            DoLabel(text, options);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void DoLabel(string text, GUILayoutOption[] options);
    }
}
