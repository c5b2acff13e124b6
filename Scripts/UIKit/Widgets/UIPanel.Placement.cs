using System;
using VexelEngine;

// The panel's corners and sides, its placement and anchoring and the half-pixel batch offset.
public partial class UIPanel
{
    // ---- Corners and sides ----

    void ClipEdges(out float x0, out float y0, out float x1, out float y1)
    {
        x0 = clipOffset.x + clipRegion.x - clipRegion.z * 0.5f;
        y0 = clipOffset.y + clipRegion.y - clipRegion.w * 0.5f;
        x1 = x0 + clipRegion.z;
        y1 = y0 + clipRegion.w;
    }

    // Bottom-left, top-left, top-right, bottom-right; the array is reused by every call.
    public override Vector3[] GetWorldCorners()
    {
        Transform t = GetCachedTransform();
        if (clipping != PanelClipMode.NoClip)
        {
            float x0, y0, x1, y1;
            ClipEdges(out x0, out y0, out x1, out y1);
            m_Corners[0] = t.TransformPoint(x0, y0, 0f);
            m_Corners[1] = t.TransformPoint(x0, y1, 0f);
            m_Corners[2] = t.TransformPoint(x1, y1, 0f);
            m_Corners[3] = t.TransformPoint(x1, y0, 0f);
            return m_Corners;
        }
        Camera cam = GetAnchorCamera();
        if (cam != null)
        {
            Vector3[] view = UITools.GetCameraCorners(cam, GetCameraPlaneDistance());
            for (int i = 0; i < 4; ++i)
                m_Corners[i] = view[i];
            return m_Corners;
        }
        Vector2 size = GetViewSize();
        float w = size.x * 0.5f, h = size.y * 0.5f;
        Vector3 shift = anchorOffset ? t.position : Vector3.zero;
        m_Corners[0] = new Vector3(-w, -h, 0f) + shift;
        m_Corners[1] = new Vector3(-w, h, 0f) + shift;
        m_Corners[2] = new Vector3(w, h, 0f) + shift;
        m_Corners[3] = new Vector3(w, -h, 0f) + shift;
        return m_Corners;
    }

    public override Vector3[] GetLocalCorners()
    {
        if (clipping != PanelClipMode.NoClip)
        {
            float x0, y0, x1, y1;
            ClipEdges(out x0, out y0, out x1, out y1);
            m_Corners[0] = new Vector3(x0, y0, 0f);
            m_Corners[1] = new Vector3(x0, y1, 0f);
            m_Corners[2] = new Vector3(x1, y1, 0f);
            m_Corners[3] = new Vector3(x1, y0, 0f);
            return m_Corners;
        }
        Vector3[] corners = GetWorldCorners();
        Transform t = GetCachedTransform();
        for (int i = 0; i < 4; ++i)
            corners[i] = t.InverseTransformPoint(corners[i]);
        return corners;
    }

    public override Vector3[] GetSideMidpoints(Transform relativeTo)
    {
        if (clipping != PanelClipMode.NoClip)
        {
            float x0, y0, x1, y1;
            ClipEdges(out x0, out y0, out x1, out y1);
            float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
            Transform t = GetCachedTransform();
            s_Sides[0] = t.TransformPoint(x0, cy, 0f);
            s_Sides[1] = t.TransformPoint(cx, y1, 0f);
            s_Sides[2] = t.TransformPoint(x1, cy, 0f);
            s_Sides[3] = t.TransformPoint(cx, y0, 0f);
            if (relativeTo != null)
                for (int i = 0; i < 4; ++i)
                    s_Sides[i] = relativeTo.InverseTransformPoint(s_Sides[i]);
            return s_Sides;
        }
        Camera cam = GetAnchorCamera();
        if (cam != null && anchorOffset)
        {
            Vector3[] sides = UITools.GetCameraSides(cam, GetCameraPlaneDistance());
            Vector3 pos = GetCachedTransform().position;
            for (int i = 0; i < 4; ++i)
            {
                s_Sides[i] = sides[i] + pos;
                if (relativeTo != null)
                    s_Sides[i] = relativeTo.InverseTransformPoint(s_Sides[i]);
            }
            return s_Sides;
        }
        return base.GetSideMidpoints(relativeTo);
    }

    // ---- Placement and anchoring ----

    public override void PlaceRect(float x, float y, float width, float height)
    {
        int w = Math.Max(2, UIRounding.DropLowestBit(Mathf.FloorToInt(width + 0.5f)));
        int h = Math.Max(2, UIRounding.DropLowestBit(Mathf.FloorToInt(height + 0.5f)));
        SetClipRegion(new Vector4(Mathf.FloorToInt(x + 0.5f), Mathf.FloorToInt(y + 0.5f), w, h));
        if (!IsAnchored())
            return;
        Transform parent = GetCachedTransform().parent;
        if (leftAnchor.target != null)
            leftAnchor.SetFromHorizontal(parent, x);
        if (rightAnchor.target != null)
            rightAnchor.SetFromHorizontal(parent, x + width);
        if (bottomAnchor.target != null)
            bottomAnchor.SetFromVertical(parent, y);
        if (topAnchor.target != null)
            topAnchor.SetFromVertical(parent, y + height);
    }

    protected override void ApplyAnchors()
    {
        if (clipping == PanelClipMode.NoClip)
            return;
        Transform t = GetCachedTransform();
        Transform parent = t.parent;
        Vector3 pos = t.localPosition;
        Vector2 view = GetViewSize();
        float lt, bt, rt, tt;
        if (leftAnchor.target != null && leftAnchor.target == bottomAnchor.target &&
            leftAnchor.target == rightAnchor.target && leftAnchor.target == topAnchor.target &&
            leftAnchor.GetTargetSides(parent) != null)
        {
            Vector3[] sides = leftAnchor.GetTargetSides(parent);
            lt = UIMath.LerpUnclamped(sides[0].x, sides[2].x, leftAnchor.relative) + leftAnchor.absolute;
            rt = UIMath.LerpUnclamped(sides[0].x, sides[2].x, rightAnchor.relative) + rightAnchor.absolute;
            bt = UIMath.LerpUnclamped(sides[3].y, sides[1].y, bottomAnchor.relative) + bottomAnchor.absolute;
            tt = UIMath.LerpUnclamped(sides[3].y, sides[1].y, topAnchor.relative) + topAnchor.absolute;
        }
        else
        {
            lt = leftAnchor.target != null ? Edge(leftAnchor, parent, true)
                                           : clipRegion.x - view.x * 0.5f + pos.x + clipOffset.x;
            rt = rightAnchor.target != null ? Edge(rightAnchor, parent, true)
                                            : clipRegion.x + view.x * 0.5f + pos.x + clipOffset.x;
            bt = bottomAnchor.target != null ? Edge(bottomAnchor, parent, false)
                                             : clipRegion.y - view.y * 0.5f + pos.y + clipOffset.y;
            tt = topAnchor.target != null ? Edge(topAnchor, parent, false)
                                          : clipRegion.y + view.y * 0.5f + pos.y + clipOffset.y;
        }
        lt -= pos.x + clipOffset.x;
        rt -= pos.x + clipOffset.x;
        bt -= pos.y + clipOffset.y;
        tt -= pos.y + clipOffset.y;
        float w = Mathf.Max(rt - lt, Mathf.Max(2f, clipSoftness.x));
        float h = Mathf.Max(tt - bt, Mathf.Max(2f, clipSoftness.y));
        SetClipRegion(new Vector4(Mathf.Lerp(lt, rt, 0.5f), Mathf.Lerp(bt, tt, 0.5f), w, h));
    }

    float Edge(UIRectAnchor anchor, Transform parent, bool horizontal)
    {
        Vector3[] sides = anchor.GetTargetSides(parent);
        if (sides != null)
            return horizontal ? UIMath.LerpUnclamped(sides[0].x, sides[2].x, anchor.relative) + anchor.absolute
                              : UIMath.LerpUnclamped(sides[3].y, sides[1].y, anchor.relative) + anchor.absolute;
        Vector3 p = GetAnchorLocalPosition(anchor, parent);
        return (horizontal ? p.x : p.y) + anchor.absolute;
    }

    // With the half-pixel correction under an orthographic anchor camera: the shift of one
    // texel, in world units.
    public Vector3 GetBatchOffset()
    {
        Camera cam = GetAnchorCamera();
        if (!halfPixelCorrection || cam == null || !cam.orthographic)
            return Vector3.zero;
        float m = 1f / GetWindowSize().y / cam.orthographicSize;
        return new Vector3(-m, m, 0f);
    }
}
