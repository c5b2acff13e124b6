using VexelEngine;

// Makes a camera an event camera: touches and the mouse reach the widgets it renders. Every
// enabled event camera is in the class's list.
public class UICamera : MonoBehaviour
{
    // What the camera's raycast looks for: 0 world objects in 3D, 1 widgets in 3D, 2 world
    // objects in 2D, 3 widgets in 2D.
    public int eventType = 1;

    public static BetterList<UICamera> list = new BetterList<UICamera>();

    Camera m_CachedCamera;

    // The camera component of the same object.
    public Camera GetCachedCamera()
    {
        if (m_CachedCamera == null)
            m_CachedCamera = GetComponent<Camera>();
        return m_CachedCamera;
    }

    // The first event camera of the list whose camera renders the layer, or null.
    public static UICamera FindForLayer(int layer)
    {
        int mask = 1 << (layer & 31);
        for (int i = 0; i < list.count; ++i)
        {
            UICamera eventCamera = list.items[i];
            Camera cam = eventCamera.GetCachedCamera();
            if (cam != null && (cam.cullingMask & mask) != 0)
                return eventCamera;
        }
        return null;
    }

    void OnEnable()
    {
        list.Add(this);
    }

    void OnDisable()
    {
        list.Remove(this);
    }
}
