namespace VexelDemo
{
    // Moves its game object right by a fixed step each Update, so frame n of a run shows the
    // object n steps further on whatever the frame time was. A tap (a touch that begins; the
    // window's mouse button is a touch) first puts the object at the tapped point.
    public class Mover : VexelEngine.MonoBehaviour
    {
        const float kStep = 0.02f;

        void Update()
        {
            if (VexelEngine.Input.touchCount > 0)
            {
                VexelEngine.Touch touch = VexelEngine.Input.GetTouch(0);
                VexelEngine.Camera camera = VexelEngine.Camera.main;
                if (touch.phase == VexelEngine.TouchPhase.Began && camera != null)
                {
                    // The depth is the camera's distance to the plane the object moves in.
                    VexelEngine.Vector3 tapped = camera.ScreenToWorldPoint(
                        new VexelEngine.Vector3(touch.position.x, touch.position.y, transform.position.z - camera.transform.position.z));
                    transform.position = new VexelEngine.Vector3(tapped.x, tapped.y, transform.position.z);
                }
            }
            transform.position += new VexelEngine.Vector3(kStep, 0.0f, 0.0f);
        }
    }
}
