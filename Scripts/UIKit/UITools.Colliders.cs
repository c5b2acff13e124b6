using VexelEngine;

// The kit's widget colliders: trigger boxes, 3D or 2D, sized to the widgets of an object.
public static partial class UITools
{
    // ---- Widget colliders ----

    public static void EnsureWidgetCollider(GameObject go)
    {
        EnsureWidgetColliderEx(go, false);
    }

    // A box collider fitted to the object's widgets: an existing box is refitted, another 3D
    // shape left alone; a new one is a trigger of the kind the layer's event camera casts
    // rays for (2D for its 2D event types), and the object's widget keeps it fitted.
    public static void EnsureWidgetColliderEx(GameObject go, bool includeInactive)
    {
        if (go == null)
            return;
        Collider collider = go.collider;
        BoxCollider box = collider as BoxCollider;
        if (box != null)
        {
            FitBoxCollider(box, includeInactive);
            return;
        }
        if (collider != null)
            return;
        BoxCollider2D box2D = go.GetComponent<BoxCollider2D>();
        if (box2D != null)
        {
            FitBoxCollider2D(box2D, includeInactive);
            return;
        }
        UICamera eventCamera = UICamera.FindForLayer(go.layer);
        if (eventCamera != null && (eventCamera.eventType == 2 || eventCamera.eventType == 3))
        {
            box2D = go.AddComponent<BoxCollider2D>();
            box2D.isTrigger = true;
        }
        else
        {
            box = go.AddComponent<BoxCollider>();
            box.isTrigger = true;
        }
        UIWidget widget = go.GetComponent<UIWidget>();
        if (widget != null)
            widget.autoResizeCollider = true;
        if (box2D != null)
            FitBoxCollider2D(box2D, includeInactive);
        else
            FitBoxCollider(box, includeInactive);
    }

    public static void ResizeWidgetCollider(GameObject go)
    {
        ResizeWidgetColliderEx(go, false);
    }

    // Refits the object's box collider, 3D first; adds none.
    public static void ResizeWidgetColliderEx(GameObject go, bool includeInactive)
    {
        if (go == null)
            return;
        BoxCollider box = go.GetComponent<BoxCollider>();
        if (box != null)
        {
            FitBoxCollider(box, includeInactive);
            return;
        }
        BoxCollider2D box2D = go.GetComponent<BoxCollider2D>();
        if (box2D != null)
            FitBoxCollider2D(box2D, includeInactive);
    }

    // To the object's widget: its drawn area when it draws part of itself (depth 0), else its
    // corners (their depth kept); without a widget, to the widgets below it.
    public static void FitBoxCollider(BoxCollider box, bool includeInactive)
    {
        if (box == null)
            return;
        GameObject go = box.gameObject;
        UIWidget widget = go.GetComponent<UIWidget>();
        if (widget != null)
        {
            Vector4 area = widget.drawArea;
            if (area.x != 0f || area.y != 0f || area.z != 1f || area.w != 1f)
            {
                Vector4 drawn = widget.GetDrawingArea();
                box.center = new Vector3((drawn.x + drawn.z) * 0.5f, (drawn.y + drawn.w) * 0.5f, 0f);
                box.size = new Vector3(drawn.z - drawn.x, drawn.w - drawn.y, 0f);
            }
            else
            {
                Vector3[] corners = widget.GetLocalCorners();
                box.center = Vector3.Lerp(corners[0], corners[2], 0.5f);
                box.size = corners[2] - corners[0];
            }
            return;
        }
        Bounds bounds = UIMath.GetWidgetBoundsEx(go.transform, includeInactive);
        box.center = bounds.center;
        box.size = new Vector3(bounds.size.x, bounds.size.y, 0f);
    }

    // As the 3D fit, but a widget always gives its corners.
    public static void FitBoxCollider2D(BoxCollider2D box, bool includeInactive)
    {
        if (box == null)
            return;
        GameObject go = box.gameObject;
        UIWidget widget = go.GetComponent<UIWidget>();
        if (widget != null)
        {
            Vector3[] corners = widget.GetLocalCorners();
            box.center = Vector3.Lerp(corners[0], corners[2], 0.5f);
            box.size = corners[2] - corners[0];
            return;
        }
        Bounds bounds = UIMath.GetWidgetBoundsEx(go.transform, includeInactive);
        box.center = bounds.center;
        box.size = bounds.size;
    }
}
