using VexelEngine;

// The kit's camera tools: the sides and corners of a camera's view in one shared array, and
// the screen size.
public static partial class UITools
{
    // ---- Cameras and the screen ----

    public static Vector3[] GetCameraSides(Camera cam, float depth)
    {
        return GetCameraSidesEx(cam, depth, null);
    }

    public static Vector3[] GetCameraSidesMidDepth(Camera cam)
    {
        return GetCameraSidesEx(cam, MidDepth(cam), null);
    }

    public static Vector3[] GetCameraSidesRelative(Camera cam, Transform relativeTo)
    {
        return GetCameraSidesEx(cam, MidDepth(cam), relativeTo);
    }

    // The midpoints of the view's left, top, right and bottom edges at the depth, in
    // relativeTo's space when it is given. The shared result array.
    public static Vector3[] GetCameraSidesEx(Camera cam, float depth, Transform relativeTo)
    {
        return CameraPoints(cam, depth, relativeTo, kSidePoints);
    }

    public static Vector3[] GetCameraCorners(Camera cam, float depth)
    {
        return GetCameraCornersEx(cam, depth, null);
    }

    public static Vector3[] GetCameraCornersMidDepth(Camera cam)
    {
        return GetCameraCornersEx(cam, MidDepth(cam), null);
    }

    public static Vector3[] GetCameraCornersRelative(Camera cam, Transform relativeTo)
    {
        return GetCameraCornersEx(cam, MidDepth(cam), relativeTo);
    }

    // The view's lower-left, upper-left, upper-right and lower-right corners, as the sides.
    public static Vector3[] GetCameraCornersEx(Camera cam, float depth, Transform relativeTo)
    {
        return CameraPoints(cam, depth, relativeTo, kCornerPoints);
    }

    static float MidDepth(Camera cam)
    {
        return Mathf.Lerp(cam.nearClipPlane, cam.farClipPlane, 0.5f);
    }

    // An orthographic view spans its size times the aspect of the screen's part it covers
    // across; a screen or viewport of height 0 counts as aspect 1.
    static Vector3[] CameraPoints(Camera cam, float depth, Transform relativeTo, Vector2[] viewportPoints)
    {
        if (cam.orthographic)
        {
            float size = cam.orthographicSize;
            Rect rect = cam.rect;
            Vector2 screen = GetScreenSize();
            float aspect = screen.y != 0f && rect.height != 0f ? screen.x / screen.y * (rect.width / rect.height) : 1f;
            float x0 = -size * aspect, x1 = size * aspect;
            Transform t = cam.transform;
            Quaternion rotation = t.rotation;
            Vector3 position = t.position;
            for (int i = 0; i < 4; ++i)
            {
                Vector2 v = viewportPoints[i];
                float x = v.x == 0f ? x0 : v.x == 1f ? x1 : 0f;
                float y = v.y == 0f ? -size : v.y == 1f ? size : 0f;
                cameraPoints[i] = rotation * new Vector3(x, y, depth) + position;
            }
        }
        else
        {
            for (int i = 0; i < 4; ++i)
                cameraPoints[i] = cam.ViewportToWorldPoint(new Vector3(viewportPoints[i].x, viewportPoints[i].y, depth));
        }
        if (relativeTo != null)
            for (int i = 0; i < 4; ++i)
                cameraPoints[i] = relativeTo.InverseTransformPoint(cameraPoints[i]);
        return cameraPoints;
    }

    public static Vector2 GetScreenSize()
    {
        return new Vector2(Screen.width, Screen.height);
    }
}
