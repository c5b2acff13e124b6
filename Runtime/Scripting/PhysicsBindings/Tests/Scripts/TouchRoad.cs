using VexelEngine;

namespace PhysicsBindingTests
{
    // A touch at a pixel as the input camera takes it: the camera's ray through the pixel's
    // centre, cast into the physics scene.
    public static class TouchRoad
    {
        public static string Touch(Camera camera, int x, int y)
        {
            Ray ray = camera.ScreenPointToRay(new Vector3(x + 0.5f, y + 0.5f, 0));
            RaycastHit hit;
            if (!Physics.Raycast(ray, out hit))
                return "none";
            return hit.collider != null ? hit.collider.gameObject.name : "null";
        }
    }
}
