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

    public void OnUIDragStart()
    {
        if (target == null)
            return;
        Vector3[] corners = target.GetWorldCorners();
        dragPlane = new Plane(corners[0], corners[1], corners[3]);
        Ray ray = UICamera.GetCurrentRay();
        float distance;
        if (!dragPlane.Raycast(ray, out distance))
            return;
        startPoint = ray.GetPoint(distance);
        startLocalPosition = target.GetCachedTransform().localPosition;
        startWidth = target.width;
        startHeight = target.height;
        dragging = true;
    }

    public void OnUIDrag(Vector2 delta)
    {
        if (!dragging || target == null)
            return;
        Ray ray = UICamera.GetCurrentRay();
        float distance;
        if (!dragPlane.Raycast(ray, out distance))
            return;
        Transform t = target.GetCachedTransform();
        t.localPosition = startLocalPosition;
        target.SetWidth(startWidth);
        target.SetHeight(startHeight);
        t.position = t.position + (ray.GetPoint(distance) - startPoint);
        Vector3 offset = t.localPosition - startLocalPosition;
        t.localPosition = startLocalPosition;
        UIMath.DragResizeWidget(target, pivot, offset.x, offset.y, minWidth, minHeight, maxWidth, maxHeight);
    }

    public void OnUIDragEnd()
    {
        dragging = false;
    }
}
