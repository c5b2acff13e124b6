using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // The base of the GUI texts and textures that a camera's GUI layer draws and hit-tests.
    public class GUIElement : Behaviour
    {
        // Whether the screen position (pixels) lies on the element as the camera shows it; the
        // whole screen stands for a null camera.
        public bool HitTest(Vector3 screenPosition, Camera camera)
        {
            return INTERNAL_CALL_HitTest(this, ref screenPosition, camera);
        }

        public bool HitTest(Vector3 screenPosition)
        {
            return INTERNAL_CALL_HitTest(this, ref screenPosition, null);
        }

        // The element's rectangle in screen pixels for the camera (the whole screen when null).
        public Rect GetScreenRect(Camera camera = null)
        {
            Rect value;
            INTERNAL_CALL_GetScreenRect(this, camera, out value);
            return value;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool INTERNAL_CALL_HitTest(GUIElement self, ref Vector3 screenPosition, Camera camera);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_GetScreenRect(GUIElement self, Camera camera, out Rect value);
    }
}
