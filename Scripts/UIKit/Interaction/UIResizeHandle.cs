using VexelEngine;

// Resizes a widget while the user drags a handle: every drag step starts again from the size
// and position at the drag start and applies the whole movement since, so moving back to the
// start point restores them exactly.
public class UIResizeHandle : MonoBehaviour
{
    public UIWidget target;
    public UIPivot pivot = UIPivot.BottomRight;
    public int minWidth = 100;
    public int minHeight = 100;
    public int maxWidth = 100000;
    public int maxHeight = 100000;

    public Plane dragPlane;
    public Vector3 startPoint;
    public Vector3 startLocalPosition;
    public int startWidth;
    public int startHeight;
    public bool dragging;

    // A ray parallel to the plane up to rounding meets it at no useful point: a miss.
    bool Hit(Ray ray, out Vector3 point)
    {
        point = Vector3.zero;
        float distance;
        if (Mathf.Abs(Vector3.Dot(ray.direction, dragPlane.normal)) < 1e-6f || !dragPlane.Raycast(ray, out distance))
            return false;
        point = ray.GetPoint(distance);
        return true;
    }

    public void OnUIDragStart()
    {
        if (target == null)
            return;
        Vector3[] corners = target.GetWorldCorners();
        dragPlane = new Plane(corners[0], corners[1], corners[3]);
        Vector3 hit;
        if (!Hit(UICamera.GetCurrentRay(), out hit))
            return;
        startPoint = hit;
        startLocalPosition = target.GetCachedTransform().localPosition;
        startWidth = target.width;
        startHeight = target.height;
        dragging = true;
    }

    public void OnUIDrag(Vector2 delta)
    {
        if (!dragging || target == null)
            return;
        Vector3 hit;
        if (!Hit(UICamera.GetCurrentRay(), out hit))
            return;
        Transform t = target.GetCachedTransform();
        t.localPosition = startLocalPosition;
        target.SetWidth(startWidth);
        target.SetHeight(startHeight);
        t.position = t.position + (hit - startPoint);
        Vector3 offset = t.localPosition - startLocalPosition;
        t.localPosition = startLocalPosition;
        UIMath.DragResizeWidget(target, pivot, offset.x, offset.y, minWidth, minHeight, maxWidth, maxHeight);
    }

    public void OnUIDragEnd()
    {
        dragging = false;
    }
}
