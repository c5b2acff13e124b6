using System;
using System.Collections.Generic;
using System.Text;
using VexelEngine;

// The kit's stateless math: pivots, pixel and texture-coordinate rectangles, constraining,
// widget bounds, distances on screen and placement through the camera of a layer; spring
// motion that depends on elapsed time rather than on how it was split into frames; angle and
// index wrapping, hexadecimal and colour texts and dpi scaling. Main thread.
public static class UIMath
{
    const float kLargest = 3.4028235e38f;

    // ---- Pivots ----

    // A value outside the nine gives (0, 0), the offset of BottomLeft.
    public static Vector2 PivotToOffset(UIPivot pivot)
    {
        Vector2 offset = Vector2.zero;
        if (pivot == UIPivot.Top || pivot == UIPivot.Center || pivot == UIPivot.Bottom)
            offset.x = 0.5f;
        else if (pivot == UIPivot.TopRight || pivot == UIPivot.Right || pivot == UIPivot.BottomRight)
            offset.x = 1f;
        if (pivot >= UIPivot.TopLeft && pivot <= UIPivot.TopRight)
            offset.y = 1f;
        else if (pivot >= UIPivot.Left && pivot <= UIPivot.Right)
            offset.y = 0.5f;
        return offset;
    }

    // Components are compared exactly with 0 and 1; anything else is the middle.
    public static UIPivot OffsetToPivot(Vector2 offset)
    {
        if (offset.x == 0f)
            return offset.y == 0f ? UIPivot.BottomLeft : offset.y == 1f ? UIPivot.TopLeft : UIPivot.Left;
        if (offset.x == 1f)
            return offset.y == 0f ? UIPivot.BottomRight : offset.y == 1f ? UIPivot.TopRight : UIPivot.Right;
        return offset.y == 0f ? UIPivot.Bottom : offset.y == 1f ? UIPivot.Top : UIPivot.Center;
    }

    // ---- Texture rectangles ----
    // Pixel rectangles have their origin at the texture's top-left corner, y down; texture
    // coordinates at the bottom-left, y up, 1 being the whole texture.

    // A width or height of 0 gives the rectangle back unchanged.
    public static Rect PixelRectToUV(Rect rect, int width, int height)
    {
        if (width != 0 && height != 0)
        {
            float w = width, h = height;
            float x = rect.x, y = rect.y;
            float right = rect.x + rect.width, bottom = rect.y + rect.height;
            rect.xMin = x / w;
            rect.xMax = right / w;
            rect.yMin = 1f - bottom / h;
            rect.yMax = 1f - y / h;
        }
        return rect;
    }

    public static Rect UVRectToPixels(Rect rect, int width, int height, bool roundEdges)
    {
        float w = width, h = height;
        float xMin = rect.x * w;
        float xMax = (rect.x + rect.width) * w;
        float yMin = (1f - (rect.y + rect.height)) * h;
        float yMax = (1f - rect.y) * h;
        if (roundEdges)
        {
            xMin = UIRounding.HalfToEven(xMin);
            xMax = UIRounding.HalfToEven(xMax);
            yMin = UIRounding.HalfToEven(yMin);
            yMax = UIRounding.HalfToEven(yMax);
        }
        rect.xMin = xMin;
        rect.xMax = xMax;
        rect.yMin = yMin;
        rect.yMax = yMax;
        return rect;
    }

    // Each edge rounded from its own value (setting a minimum keeps the maximum).
    public static Rect RoundRectEdges(Rect rect)
    {
        rect.xMin = UIRounding.HalfToEven(rect.xMin);
        rect.yMin = UIRounding.HalfToEven(rect.yMin);
        rect.xMax = UIRounding.HalfToEven(rect.xMax);
        rect.yMax = UIRounding.HalfToEven(rect.yMax);
        return rect;
    }

    public static Rect SnapUVRectToTexels(Rect rect, int width, int height)
    {
        Rect pixels = RoundRectEdges(UVRectToPixels(rect, width, height, true));
        return PixelRectToUV(pixels, width, height);
    }

    // ---- Constraining ----

    // The offset that moves the content [minRect, maxRect] inside the area [minArea, maxArea];
    // on an axis where the content is larger, the offset that makes it cover the area.
    public static Vector2 GetConstrainOffset(Vector2 minRect, Vector2 maxRect, Vector2 minArea, Vector2 maxArea)
    {
        return new Vector2(ConstrainOffset(minRect.x, maxRect.x, minArea.x, maxArea.x),
                           ConstrainOffset(minRect.y, maxRect.y, minArea.y, maxArea.y));
    }

    static float ConstrainOffset(float minRect, float maxRect, float minArea, float maxArea)
    {
        float content = maxRect - minRect;
        float area = maxArea - minArea;
        if (area < content)
        {
            float grow = content - area;
            minArea -= grow;
            maxArea += grow;
        }
        float offset = 0f;
        if (minRect < minArea)
            offset += minArea - minRect;
        if (maxRect > maxArea)
            offset -= maxRect - maxArea;
        return offset;
    }

    // ---- Widget bounds ----

    // The world box of the enabled widgets on trans and its active descendants; without any,
    // a box of size 0 at trans's position (at the origin without trans).
    public static Bounds GetWorldWidgetBounds(Transform trans)
    {
        if (trans == null)
            return new Bounds(Vector3.zero, Vector3.zero);
        UIWidget[] widgets = trans.GetComponentsInChildren<UIWidget>();
        Vector3 vMin = new Vector3(kLargest, kLargest, kLargest);
        Vector3 vMax = new Vector3(-kLargest, -kLargest, -kLargest);
        bool isSet = false;
        for (int i = 0; i < widgets.Length; ++i)
        {
            UIWidget widget = widgets[i];
            if (!widget.enabled)
                continue;
            Vector3[] corners = widget.GetWorldCorners();
            for (int j = 0; j < 4; ++j)
            {
                vMax = Vector3.Max(corners[j], vMax);
                vMin = Vector3.Min(corners[j], vMin);
            }
            isSet = true;
        }
        if (!isSet)
            return new Bounds(trans.position, Vector3.zero);
        Bounds bounds = new Bounds(vMin, Vector3.zero);
        bounds.Encapsulate(vMax);
        return bounds;
    }

    public static Bounds GetWidgetBounds(Transform trans)
    {
        return ComputeWidgetBounds(trans, trans, false);
    }

    public static Bounds GetWidgetBoundsEx(Transform trans, bool considerInactive)
    {
        return ComputeWidgetBounds(trans, trans, considerInactive);
    }

    public static Bounds GetWidgetBoundsRelative(Transform relativeTo, Transform content)
    {
        return ComputeWidgetBounds(relativeTo, content, false);
    }

    // The box, in relativeTo's space, of the enabled widgets under content; a clipping panel
    // below content counts as its clip rectangle instead of what it holds. A box of size 0 at
    // the origin when there is nothing to count.
    public static Bounds ComputeWidgetBounds(Transform relativeTo, Transform content, bool considerInactive)
    {
        if (content == null || relativeTo == null)
            return new Bounds(Vector3.zero, Vector3.zero);
        Matrix4x4 toLocal = relativeTo.worldToLocalMatrix;
        Vector3 vMin = new Vector3(kLargest, kLargest, kLargest);
        Vector3 vMax = new Vector3(-kLargest, -kLargest, -kLargest);
        bool isSet = false;
        CollectWidgetCorners(content, considerInactive, true, ref toLocal, ref vMin, ref vMax, ref isSet);
        if (!isSet)
            return new Bounds(Vector3.zero, Vector3.zero);
        Bounds bounds = new Bounds(vMin, Vector3.zero);
        bounds.Encapsulate(vMax);
        return bounds;
    }

    // The first call looks for no panel, so a clipping panel on content itself does not cut
    // the walk.
    public static void CollectWidgetCorners(Transform t, bool considerInactive, bool firstTime, ref Matrix4x4 toLocal,
                                            ref Vector3 vMin, ref Vector3 vMax, ref bool isSet)
    {
        if (t == null)
            return;
        CollectLiveWidgetCorners(t, considerInactive, firstTime, ref toLocal, ref vMin, ref vMax, ref isSet);
    }

    // Panels below the walk's root that cut what they hold, in the walk's order.
    static readonly List<UIPanel> s_CuttingPanels = new List<UIPanel>();

    // The walk below a live transform. Every engine call crosses into native code and the walk
    // runs over whole screens, so rather than visiting each transform it asks once for the
    // panels and once for the widgets below t (on active objects unless considerInactive), and
    // then touches only widgets: its matrix (and, below inactive objects, its enabled flag). A disabled panel leaves out
    // what it holds; a clipping one counts as its clip rectangle instead (unless a panel above
    // it already cut it); both leave out the widgets below them, the panel's own object's among
    // them. Only when such panels exist does a widget cost a parent test per panel.
    static void CollectLiveWidgetCorners(Transform t, bool considerInactive, bool firstTime, ref Matrix4x4 toLocal,
                                         ref Vector3 vMin, ref Vector3 vMax, ref bool isSet)
    {
        List<UIPanel> cuts = s_CuttingPanels;
        cuts.Clear();
        UIPanel[] panels = t.GetComponentsInChildren<UIPanel>(considerInactive);
        for (int i = 0; i < panels.Length; ++i)
        {
            UIPanel panel = panels[i];
            if (firstTime && ReferenceEquals(panel.GetCachedTransform(), t))
                continue;
            if (!panel.enabled || panel.clipping != PanelClipMode.NoClip)
                cuts.Add(panel);
        }
        for (int i = 0; i < cuts.Count; ++i)
        {
            UIPanel panel = cuts[i];
            if (!panel.enabled || UnderCut(panel.GetCachedTransform(), cuts, panel))
                continue;
            FoldCorners(panel.GetWorldCorners(), ref toLocal, ref vMin, ref vMax);
            isSet = true;
        }
        UIWidget[] widgets = t.GetComponentsInChildren<UIWidget>(considerInactive);
        for (int i = 0; i < widgets.Length; ++i)
        {
            UIWidget widget = widgets[i];
            // On an active object enabled means notified as enabled; below an inactive one only
            // the engine knows.
            bool enabled = considerInactive ? widget.enabled : widget.IsEnabledAndActive();
            if (!enabled || (cuts.Count > 0 && UnderCut(widget.GetCachedTransform(), cuts, null)))
                continue;
            FoldCorners(widget.GetWorldCorners(), ref toLocal, ref vMin, ref vMax);
            isSet = true;
        }
        cuts.Clear();
    }

    // Whether the transform is, or lies below, a cutting panel other than `except`.
    static bool UnderCut(Transform t, List<UIPanel> cuts, UIPanel except)
    {
        for (int i = 0; i < cuts.Count; ++i)
            if (!ReferenceEquals(cuts[i], except) && t.IsChildOf(cuts[i].GetCachedTransform()))
                return true;
        return false;
    }

    static void FoldCorners(Vector3[] corners, ref Matrix4x4 toLocal, ref Vector3 vMin, ref Vector3 vMax)
    {
        for (int j = 0; j < 4; ++j)
        {
            Vector3 p = toLocal.MultiplyPoint3x4(corners[j]);
            vMax = Vector3.Max(p, vMax);
            vMin = Vector3.Min(p, vMin);
        }
    }

    // ---- Distances on screen ----

    public static float DistanceToSegment2D(Vector2 point, Vector2 start, Vector2 end)
    {
        Vector2 direction = end - start;
        float lengthSquared = direction.sqrMagnitude;
        if (lengthSquared == 0f)
            return (point - start).magnitude;
        float t = Vector2.Dot(point - start, direction) / lengthSquared;
        Vector2 closest;
        if (t < 0f)
            closest = start;
        else if (t > 1f)
            closest = end;
        else
            closest = start + t * direction;
        return (point - closest).magnitude;
    }

    // 0 inside the quadrilateral of the four points (even-odd rule), else the distance to its
    // nearest edge.
    public static float DistanceToQuad(Vector2[] screenPoints, Vector2 point)
    {
        bool inside = false;
        for (int i = 0, j = 4; i < 5; j = i++)
        {
            Vector2 a = screenPoints[WrapIndex(i, 4)];
            Vector2 b = screenPoints[WrapIndex(j, 4)];
            if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        if (inside)
            return 0f;
        float distance = -1f;
        for (int i = 0; i < 4; ++i)
        {
            float d = DistanceToSegment2D(point, screenPoints[i], screenPoints[WrapIndex(i + 1, 4)]);
            if (d < distance || distance < 0f)
                distance = d;
        }
        return distance;
    }

    public static float DistanceToWorldQuad(Vector3[] worldPoints, Vector2 point, Camera cam)
    {
        Vector2[] screenPoints = new Vector2[4];
        for (int i = 0; i < 4; ++i)
        {
            Vector3 p = cam.WorldToScreenPoint(worldPoints[i]);
            screenPoints[i] = new Vector2(p.x, p.y);
        }
        return DistanceToQuad(screenPoints, point);
    }

    // ---- Placement through the camera of a layer ----

    public static Vector2 ScreenToLocalPixels(Vector2 pos, Transform relativeTo)
    {
        return ScreenToPixelsIn(pos, relativeTo.gameObject.layer, relativeTo);
    }

    public static Vector2 ScreenToParentLocalPixels(Vector2 pos, Transform relativeTo)
    {
        Transform parent = relativeTo.parent;
        return ScreenToPixelsIn(pos, relativeTo.gameObject.layer, parent != null ? parent : relativeTo);
    }

    // The screen point through the camera that renders the layer, in the space's local
    // coordinates; without such a camera, the point unchanged and a warning.
    static Vector2 ScreenToPixelsIn(Vector2 pos, int layer, Transform space)
    {
        Camera cam = UITools.FindCameraForLayer(layer);
        if (cam == null)
        {
            Debug.LogWarning(UIKitTexts.NoCameraForLayer + layer);
            return pos;
        }
        Vector3 world = cam.ScreenToWorldPoint(new Vector3(pos.x, pos.y, 0f));
        Vector3 local = space.InverseTransformPoint(world);
        return new Vector2(local.x, local.y);
    }

    // The world position seen through worldCam, at the same viewport place and depth seen
    // through uiCam; in the space of relativeTo's parent when there is one.
    public static Vector3 WorldToUILocal(Vector3 worldPos, Camera worldCam, Camera uiCam, Transform relativeTo)
    {
        Vector3 p = uiCam.ViewportToWorldPoint(worldCam.WorldToViewportPoint(worldPos));
        if (relativeTo == null)
            return p;
        Transform parent = relativeTo.parent;
        return parent == null ? p : parent.InverseTransformPoint(p);
    }

    public static void PlaceOverWorldPoint(Transform trans, Vector3 worldPos, Camera worldCam, Camera myCam)
    {
        Vector3 p = myCam.ViewportToWorldPoint(worldCam.WorldToViewportPoint(worldPos));
        Transform parent = trans.parent;
        trans.localPosition = parent != null ? parent.InverseTransformPoint(p) : p;
    }

    public static void PlaceOverWorldPointAuto(Transform trans, Vector3 worldPos, Camera worldCam)
    {
        Camera myCam = UITools.FindCameraForLayer(trans.gameObject.layer);
        if (myCam != null)
            PlaceOverWorldPoint(trans, worldPos, worldCam, myCam);
    }

    public static void PlaceOverTarget(Transform trans, Transform target)
    {
        Camera myCam = UITools.FindCameraForLayer(trans.gameObject.layer);
        Camera worldCam = UITools.FindCameraForLayer(target.gameObject.layer);
        if (myCam != null && worldCam != null)
            PlaceOverWorldPoint(trans, target.position, worldCam, myCam);
    }

    // ---- Springs ----
    // A time step becomes whole milliseconds, at most 1000 a call; a negative or non-finite
    // step is none. A strength s moves 0.001 s of the remaining way each millisecond.

    static int SpringMilliseconds(float deltaTime)
    {
        if (!(deltaTime > 0f) || float.IsInfinity(deltaTime))
            return 0;
        return UIRounding.HalfToEven(Mathf.Min(deltaTime, 1f) * 1000f);
    }

    public static float SpringLerpFactor(float strength, float deltaTime)
    {
        int ms = SpringMilliseconds(deltaTime);
        float rate = 0.001f * strength;
        float factor = 0f;
        for (int i = 0; i < ms; ++i)
            factor = Mathf.Lerp(factor, 1f, rate);
        return factor;
    }

    public static float SpringLerpFloat(float from, float to, float strength, float deltaTime)
    {
        int ms = SpringMilliseconds(deltaTime);
        float rate = 0.001f * strength;
        for (int i = 0; i < ms; ++i)
            from = Mathf.Lerp(from, to, rate);
        return from;
    }

    public static Vector2 SpringLerp2(Vector2 from, Vector2 to, float strength, float deltaTime)
    {
        return Vector2.Lerp(from, to, SpringLerpFactor(strength, deltaTime));
    }

    public static Vector3 SpringLerp3(Vector3 from, Vector3 to, float strength, float deltaTime)
    {
        return Vector3.Lerp(from, to, SpringLerpFactor(strength, deltaTime));
    }

    public static Quaternion SpringLerpRotation(Quaternion from, Quaternion to, float strength, float deltaTime)
    {
        return Quaternion.Slerp(from, to, SpringLerpFactor(strength, deltaTime));
    }

    // The distance a drag's momentum travels in the step, the velocity decaying by
    // 1 - 0.001 strength each millisecond (0.06 turns a per-millisecond velocity into a
    // distance at 60 frames a second). A strength of 0 or less keeps the velocity and moves
    // by it for the whole step; 1000 or more stops at once.
    public static Vector3 SpringDampen3(ref Vector3 velocity, float strength, float deltaTime)
    {
        int ms = SpringMilliseconds(deltaTime);
        float decay = 1f - strength * 0.001f;
        if (!(decay < 1f))
            return velocity * (ms * 0.06f);
        if (!(decay > 0f))
        {
            velocity = Vector3.zero;
            return Vector3.zero;
        }
        float total = Mathf.Pow(decay, ms);
        Vector3 travelled = velocity * ((total - 1f) / Mathf.Log(decay));
        velocity = velocity * total;
        return travelled * 0.06f;
    }

    public static Vector2 SpringDampen2(ref Vector2 velocity, float strength, float deltaTime)
    {
        Vector3 velocity3 = velocity;
        Vector3 travelled = SpringDampen3(ref velocity3, strength, deltaTime);
        velocity = velocity3;
        return travelled;
    }

    // ---- Numbers ----

    public static float LerpUnclamped(float from, float to, float factor)
    {
        return from * (1f - factor) + to * factor;
    }

    // The angle in [-180, 180], both ends included. A non-finite angle comes back as it is; a
    // magnitude above 1e6 is first reduced exactly, where steps of 360 no longer change it.
    public static float WrapDegrees(float angle)
    {
        if (float.IsNaN(angle) || float.IsInfinity(angle))
            return angle;
        if (Math.Abs(angle) > 1e6f)
            angle = (float)Math.IEEERemainder(angle, 360.0);
        while (angle > 180f)
            angle -= 360f;
        while (angle < -180f)
            angle += 360f;
        return angle;
    }

    // From one angle towards another the shorter way, by at most maxStep; not wrapped.
    public static float StepAngleTowards(float from, float to, float maxStep)
    {
        float difference = WrapDegrees(to - from);
        if (Mathf.Abs(difference) > maxStep)
            difference = maxStep * Mathf.Sign(difference);
        return from + difference;
    }

    // The value wrapped into [0, count); 0 for a count below 1.
    public static int WrapIndex(int value, int count)
    {
        if (count < 1)
            return 0;
        int wrapped = value % count;
        return wrapped < 0 ? wrapped + count : wrapped;
    }

    // A negative value gives 0, one of count or more count - 1 (so -1 for a count of 0).
    public static int ClampToCount(int value, int count)
    {
        if (value < 0)
            return 0;
        return value < count ? value : count - 1;
    }

    public static float FractionalPart(float value)
    {
        return value - Mathf.FloorToInt(value);
    }

    // ---- Hexadecimal and colours ----

    // A character that is no hexadecimal digit reads as 15.
    public static int HexDigitValue(char ch)
    {
        if (ch >= '0' && ch <= '9')
            return ch - '0';
        if (ch >= 'a' && ch <= 'f')
            return 10 + ch - 'a';
        if (ch >= 'A' && ch <= 'F')
            return 10 + ch - 'A';
        return 15;
    }

    public static char HexDigitChar(int value)
    {
        if (value > 15)
            return 'F';
        if (value > 9)
            return (char)('A' + value - 10);
        return (char)('0' + value);
    }

    public static string ByteToHex(int value)
    {
        return (value & 0xFF).ToString("X2");
    }

    public static string Int24ToHex(int value)
    {
        return (value & 0xFFFFFF).ToString("X6");
    }

    public static string Int32ToHex(int value)
    {
        return value.ToString("X8");
    }

    // 0xRRGGBBAA. The channels are neither clamped nor masked: one outside [0, 1] spills into
    // its neighbours' bits.
    public static int ColorToInt(Color colour)
    {
        int value = UIRounding.HalfToEven(colour.r * 255f) << 24;
        value |= UIRounding.HalfToEven(colour.g * 255f) << 16;
        value |= UIRounding.HalfToEven(colour.b * 255f) << 8;
        value |= UIRounding.HalfToEven(colour.a * 255f);
        return value;
    }

    public static Color ColorFromInt(int value)
    {
        const float k = 0.003921569f;
        return new Color(((value >> 24) & 255) * k, ((value >> 16) & 255) * k, ((value >> 8) & 255) * k,
                         (value & 255) * k);
    }

    public static Color ColorFromRgbaCode(uint code)
    {
        return ColorFromInt(unchecked((int)code));
    }

    // The lowest bits of the value, most significant first, a separator before each group of
    // eight below the top one.
    public static string ToBinaryString(int value, int bits)
    {
        StringBuilder text = new StringBuilder();
        while (bits > 0)
        {
            if (bits == 8 || bits == 16 || bits == 24)
                text.Append(UIKitTexts.BinaryGroupSeparator);
            --bits;
            text.Append((value & (1 << bits)) != 0 ? '1' : '0');
        }
        return text.ToString();
    }

    // ---- Dpi ----

    // A screen height in dpi-independent pixels (96 per inch), made even. A screen that
    // reports no density counts as 160 dpi on the handheld players (8 and 11), else 96.
    public static int AdjustForDpi(float height)
    {
        float dpi = Screen.dpi;
        if (dpi == 0f)
        {
            int platform = (int)Application.platform;
            dpi = platform == 8 || platform == 11 ? 160f : 96f;
        }
        int h = UIRounding.HalfToEven(height * (96f / dpi));
        if ((h & 1) == 1)
            ++h;
        return h;
    }

    // ---- Moving widget edges ----

    // Moves the rect by whole pixels (halves up), its set anchors with it.
    public static void ShiftRect(UIRectBase rect, float x, float y)
    {
        int ix = Mathf.FloorToInt(x + 0.5f), iy = Mathf.FloorToInt(y + 0.5f);
        Transform t = rect.GetCachedTransform();
        t.localPosition = t.localPosition + new Vector3(ix, iy, 0f);
        int shifted = ShiftAnchor(rect.leftAnchor, ix) + ShiftAnchor(rect.rightAnchor, ix) +
                      ShiftAnchor(rect.bottomAnchor, iy) + ShiftAnchor(rect.topAnchor, iy);
        if (shifted > 0)
            rect.RefreshAnchors();
    }

    static int ShiftAnchor(UIRectBase.UIRectAnchor anchor, int amount)
    {
        if (anchor.target == null)
            return 0;
        anchor.absolute += amount;
        return 1;
    }

    public static void ShiftRectByVector(UIRectBase rect, Vector2 delta)
    {
        ShiftRect(rect, delta.x, delta.y);
    }

    public static void MoveWidgetEdgesDefault(UIWidget w, float left, float bottom, float right, float top)
    {
        MoveWidgetEdges(w, left, bottom, right, top, 2, 2, kMaxWidgetSize, kMaxWidgetSize);
    }

    public static void MoveWidgetEdgesMin(UIWidget w, float left, float bottom, float right, float top, int minWidth,
                                          int minHeight)
    {
        MoveWidgetEdges(w, left, bottom, right, top, minWidth, minHeight, kMaxWidgetSize, kMaxWidgetSize);
    }

    // Moves the edges by whole pixels in the widget's unrotated frame (positive right and up),
    // keeping the pivot's place, the size limits (a minimum wins over a maximum) and the
    // anchors, which are rewritten to reproduce the new rectangle.
    public static void MoveWidgetEdges(UIWidget w, float left, float bottom, float right, float top, int minWidth,
                                       int minHeight, int maxWidth, int maxHeight)
    {
        Vector2 pivot = w.GetPivotOffset();
        Transform t = w.GetCachedTransform();
        Quaternion rot = t.localRotation;
        int l = Mathf.FloorToInt(left + 0.5f), b = Mathf.FloorToInt(bottom + 0.5f);
        int r = Mathf.FloorToInt(right + 0.5f), tp = Mathf.FloorToInt(top + 0.5f);
        if (pivot.x == 0.5f && (l == 0 || r == 0))
        {
            l = UIRounding.DropLowestBit(l);
            r = UIRounding.DropLowestBit(r);
        }
        if (pivot.y == 0.5f && (b == 0 || tp == 0))
        {
            b = UIRounding.DropLowestBit(b);
            tp = UIRounding.DropLowestBit(tp);
        }
        Vector3 tl = rot * new Vector3(l, tp, 0f), tr = rot * new Vector3(r, tp, 0f);
        Vector3 bl = rot * new Vector3(l, b, 0f), br = rot * new Vector3(r, b, 0f);
        Vector3 vl = rot * new Vector3(l, 0f, 0f), vr = rot * new Vector3(r, 0f, 0f);
        Vector3 vt = rot * new Vector3(0f, tp, 0f), vb = rot * new Vector3(0f, b, 0f);
        Vector3 offset = Vector3.zero;
        if (pivot.x == 0f && pivot.y == 1f)
            offset = tl;
        else if (pivot.x == 1f && pivot.y == 0f)
            offset = br;
        else if (pivot.x == 0f && pivot.y == 0f)
            offset = bl;
        else if (pivot.x == 1f && pivot.y == 1f)
            offset = tr;
        else if (pivot.x == 0f && pivot.y == 0.5f)
            offset = vl + (vt + vb) * 0.5f;
        else if (pivot.x == 1f && pivot.y == 0.5f)
            offset = vr + (vt + vb) * 0.5f;
        else if (pivot.x == 0.5f && pivot.y == 1f)
            offset = vt + (vl + vr) * 0.5f;
        else if (pivot.x == 0.5f && pivot.y == 0f)
            offset = vb + (vl + vr) * 0.5f;
        else if (pivot.x == 0.5f && pivot.y == 0.5f)
            offset = (vl + vr + vt + vb) * 0.5f;
        offset.z = 0f;

        int minX = Math.Max(minWidth, w.GetMinWidth()), minY = Math.Max(minHeight, w.GetMinHeight());
        int nw = w.width + r - l, nh = w.height + tp - b;
        Vector3 size = Vector3.zero;
        int fw = nw < minX ? minX : nw > maxWidth ? maxWidth : nw;
        if (fw != nw)
        {
            if (l != 0)
                size.x -= Mathf.Lerp(fw - nw, 0f, pivot.x);
            else
                size.x += Mathf.Lerp(0f, fw - nw, pivot.x);
            nw = fw;
        }
        int fh = nh < minY ? minY : nh > maxHeight ? maxHeight : nh;
        if (fh != nh)
        {
            if (b != 0)
                size.y -= Mathf.Lerp(fh - nh, 0f, pivot.y);
            else
                size.y += Mathf.Lerp(0f, fh - nh, pivot.y);
            nh = fh;
        }
        if (pivot.x == 0.5f)
            nw = UIRounding.DropLowestBit(nw);
        if (pivot.y == 0.5f)
            nh = UIRounding.DropLowestBit(nh);

        Vector3 pos = t.localPosition + offset + rot * size;
        t.localPosition = pos;
        w.SetDimensions(nw, nh);
        if (!w.IsAnchored())
            return;
        Transform parent = t.parent;
        float x = pos.x - pivot.x * nw, y = pos.y - pivot.y * nh;
        if (w.leftAnchor.target != null)
            w.leftAnchor.SetFromHorizontal(parent, x);
        if (w.rightAnchor.target != null)
            w.rightAnchor.SetFromHorizontal(parent, x + nw);
        if (w.bottomAnchor.target != null)
            w.bottomAnchor.SetFromVertical(parent, y);
        if (w.topAnchor.target != null)
            w.topAnchor.SetFromVertical(parent, y + nh);
    }

    // handle: the resize handle dragged. The centre one takes the requested size (x, y) and
    // grows both sides evenly, capped only by the default maximum; the others take a drag
    // offset in the parent's space.
    public static void DragResizeWidget(UIWidget w, UIPivot handle, float x, float y, int minWidth, int minHeight,
                                        int maxWidth, int maxHeight)
    {
        if (handle == UIPivot.Center)
        {
            int dx = UIRounding.DropLowestBit(UIRounding.HalfToEven(x - w.width));
            int dy = UIRounding.DropLowestBit(UIRounding.HalfToEven(y - w.height));
            if (dx == 0 && dy == 0)
                return;
            dx >>= 1;
            dy >>= 1;
            MoveWidgetEdgesMin(w, -dx, -dy, dx, dy, minWidth, minHeight);
            return;
        }
        Vector3 v = Quaternion.Inverse(w.GetCachedTransform().localRotation) * new Vector3(x, y, 0f);
        float left = 0f, bottom = 0f, right = 0f, top = 0f;
        switch (handle)
        {
        case UIPivot.TopLeft: left = v.x; top = v.y; break;
        case UIPivot.Top: top = v.y; break;
        case UIPivot.TopRight: right = v.x; top = v.y; break;
        case UIPivot.Left: left = v.x; break;
        case UIPivot.Right: right = v.x; break;
        case UIPivot.BottomLeft: left = v.x; bottom = v.y; break;
        case UIPivot.Bottom: bottom = v.y; break;
        case UIPivot.BottomRight: bottom = v.y; right = v.x; break;
        default: return;
        }
        MoveWidgetEdges(w, left, bottom, right, top, minWidth, minHeight, maxWidth, maxHeight);
    }

    public static void DragResizeWidgetMin(UIWidget w, UIPivot handle, float x, float y, int minWidth, int minHeight)
    {
        DragResizeWidget(w, handle, x, y, minWidth, minHeight, kMaxWidgetSize, kMaxWidgetSize);
    }

    const int kMaxWidgetSize = 100000;
}
