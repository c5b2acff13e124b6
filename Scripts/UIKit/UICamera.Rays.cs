using VexelEngine;

// The event camera's hit tests: rays from the event cameras through a screen point against
// colliders in 3D or 2D, the panels' clipping, the widgets' visibility and alpha checks, and
// the nearest hit by depth.
public partial class UICamera
{
    // Hit finding

    public static bool IsPointInsidePanels(Vector3 worldPoint, GameObject go)
    {
        UIPanel panel = UITools.FindComponentUpwards<UIPanel>(go);
        while (panel != null)
        {
            if (!panel.IsPointVisible(worldPoint))
                return false;
            panel = panel.parentPanel;
        }
        return true;
    }

    public static bool IsHitInsidePanels(DepthEntry entry)
    {
        return IsPointInsidePanels(entry.point, entry.go);
    }

    public static Rigidbody FindRigidBodyUpwards(Transform t)
    {
        while (t != null)
        {
            if (t.GetComponent<UIPanel>() != null)
                return null;
            Rigidbody body = t.GetComponent<Rigidbody>();
            if (body != null)
                return body;
            t = t.parent;
        }
        return null;
    }

    public static Rigidbody2D FindRigidBody2DUpwards(Transform t)
    {
        while (t != null)
        {
            if (t.GetComponent<UIPanel>() != null)
                return null;
            Rigidbody2D body = t.GetComponent<Rigidbody2D>();
            if (body != null)
                return body;
            t = t.parent;
        }
        return null;
    }

    // The widget and alpha checks of a widget hit: a widget must be visible and accept the
    // point; an object without one must not sit under a rect that is all but transparent.
    static bool PassesWidgetChecks(GameObject go, Vector3 point)
    {
        UIWidget widget = go.GetComponent<UIWidget>();
        if (widget != null)
        {
            if (!widget.IsVisible())
                return false;
            if (widget.hitCheck != null && !widget.hitCheck(point))
                return false;
            return true;
        }
        UIRectBase rect = UITools.FindComponentUpwards<UIRectBase>(go);
        return rect == null || rect.GetFinalAlpha(Time.frameCount) >= 0.001f;
    }

    static bool TakeWinner(bool withHit)
    {
        for (int i = 0; i < s_Hits.count; ++i)
        {
            DepthEntry entry = s_Hits.items[i];
            if (!IsHitInsidePanels(entry))
                continue;
            if (withHit)
                lastHit = entry.hit;
            hoveredObject = entry.go;
            lastWorldPosition = entry.point;
            s_Hits.Clear();
            return true;
        }
        s_Hits.Clear();
        return false;
    }

    public static bool FindHitObject(Vector2 screenPos)
    {
        Vector3 p = new Vector3(screenPos.x, screenPos.y, 0f);
        for (int c = 0; c < list.count; ++c)
        {
            UICamera eventCamera = list.items[c];
            if (eventCamera == null || !UITools.IsBehaviourActive(eventCamera))
                continue;
            Camera cam = eventCamera.GetCachedCamera();
            if (cam == null)
                continue;
            currentCamera = cam;
            Vector3 v = cam.ScreenToViewportPoint(p);
            if (float.IsNaN(v.x) || float.IsNaN(v.y) || v.x < 0f || v.x > 1f || v.y < 0f || v.y > 1f)
                continue;
            Ray ray = cam.ScreenPointToRay(p);
            int mask = cam.cullingMask & (int)eventCamera.eventReceiverMask;
            float distance = eventCamera.rangeDistance > 0f ? eventCamera.rangeDistance
                                                            : cam.farClipPlane - cam.nearClipPlane;
            int mode = eventCamera.eventType;
            if (mode == 0)
            {
                if (Physics.Raycast(ray, out lastHit, distance, mask))
                {
                    lastWorldPosition = lastHit.point;
                    hoveredObject = lastHit.collider.gameObject;
                    Rigidbody body = FindRigidBodyUpwards(hoveredObject.transform);
                    if (body != null)
                        hoveredObject = body.gameObject;
                    return true;
                }
            }
            else if (mode == 1)
            {
                if (FindWidgetHit3D(ray, distance, mask))
                    return true;
            }
            else if ((mode == 2 || mode == 3) && FindHit2D(ray, mode, mask))
            {
                return true;
            }
        }
        return false;
    }

    // Widgets in 3D: every collider on the ray, the deepest widget inside its panels first.
    static bool FindWidgetHit3D(Ray ray, float distance, int mask)
    {
        RaycastHit[] hits = Physics.RaycastAll(ray, distance, mask);
        if (hits.Length > 1)
        {
            for (int i = 0; i < hits.Length; ++i)
            {
                GameObject go = hits[i].collider.gameObject;
                if (!PassesWidgetChecks(go, hits[i].point))
                    continue;
                int depth = UITools.GetHitDepth(go);
                if (depth == int.MaxValue)
                    continue;
                s_Hit.depth = depth;
                s_Hit.hit = hits[i];
                s_Hit.point = hits[i].point;
                s_Hit.go = go;
                s_Hits.Add(s_Hit);
            }
            s_Hits.Sort(s_CompareHitDepth);
            if (TakeWinner(true))
                return true;
        }
        else if (hits.Length == 1)
        {
            GameObject go = hits[0].collider.gameObject;
            if (PassesWidgetChecks(go, hits[0].point) && IsPointInsidePanels(hits[0].point, go))
            {
                lastHit = hits[0];
                lastWorldPosition = hits[0].point;
                hoveredObject = go;
                return true;
            }
        }
        return false;
    }

    // 2D: the point where the ray meets the z = 0 plane; world objects (mode 2) take the
    // collider there, widgets (mode 3) the deepest one inside its panels.
    static bool FindHit2D(Ray ray, int mode, int mask)
    {
        float enter;
        if (!s_Plane2D.Raycast(ray, out enter))
            return false;
        Vector3 point = ray.GetPoint(enter);
        Vector2 point2D = new Vector2(point.x, point.y);
        if (mode == 2)
        {
            Collider2D hit = Physics2D.OverlapPoint(point2D, mask);
            if (hit != null)
            {
                lastWorldPosition = point;
                hoveredObject = hit.gameObject;
                Rigidbody2D body = FindRigidBody2DUpwards(hoveredObject.transform);
                if (body != null)
                    hoveredObject = body.gameObject;
                return true;
            }
            return false;
        }
        lastWorldPosition = point;
        Collider2D[] hits = Physics2D.OverlapPointAll(point2D, mask);
        if (hits.Length > 1)
        {
            for (int i = 0; i < hits.Length; ++i)
            {
                GameObject go = hits[i].gameObject;
                if (!PassesWidgetChecks(go, point))
                    continue;
                int depth = UITools.GetHitDepth(go);
                if (depth == int.MaxValue)
                    continue;
                s_Hit.depth = depth;
                s_Hit.hit = new RaycastHit();
                s_Hit.point = point;
                s_Hit.go = go;
                s_Hits.Add(s_Hit);
            }
            s_Hits.Sort(s_CompareHitDepth);
            if (TakeWinner(false))
                return true;
        }
        else if (hits.Length == 1)
        {
            GameObject go = hits[0].gameObject;
            if (PassesWidgetChecks(go, point) && IsPointInsidePanels(point, go))
            {
                hoveredObject = go;
                return true;
            }
        }
        return false;
    }
}
