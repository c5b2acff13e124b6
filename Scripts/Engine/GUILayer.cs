using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // A camera's layer of GUI texts and textures.
    public sealed class GUILayer : Behaviour
    {
        // The GUI element under the screen position (pixels), or null. Never inlined: the
        // runtime then resolves the internal call only when a layer is hit-tested, not in
        // every caller it compiles (the mouse events ask each camera, most of which have no
        // layer).
        [MethodImpl(MethodImplOptions.NoInlining)]
        public GUIElement HitTest(Vector3 screenPosition)
        {
            return INTERNAL_CALL_HitTest(this, ref screenPosition);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern GUIElement INTERNAL_CALL_HitTest(GUILayer self, ref Vector3 screenPosition);
    }
}
