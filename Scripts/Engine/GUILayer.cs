using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // A camera's layer of GUI texts and textures.
    public sealed class GUILayer : Behaviour
    {
        // The GUI element under the screen position (pixels), or null.
        public GUIElement HitTest(Vector3 screenPosition)
        {
            return INTERNAL_CALL_HitTest(this, ref screenPosition);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern GUIElement INTERNAL_CALL_HitTest(GUILayer self, ref Vector3 screenPosition);
    }
}
