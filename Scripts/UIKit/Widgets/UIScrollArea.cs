using VexelEngine;

// Turns the clipped panel on its object into a scrollable view. Scrolling never moves the
// clip region on screen: the area moves its own transform (and every child widget with it) by
// an offset and the panel's clip offset by the opposite amount. Input arrives from scroll
// relays on the content's colliders (HandlePress, HandleDrag, HandleWheel); after a release the
// content glides with decaying momentum and is pulled back inside the view at once or by a
// spring mover. Optional scroll bars follow the content and can move it in turn. Main thread.
public class UIScrollArea : MonoBehaviour
{
    public delegate void Notification();

    // Every enabled scroll area.
    public static BetterList<UIScrollArea> list = new BetterList<UIScrollArea>();

    // How many times any area walked its widgets for the content bounds.
    public static int contentBoundsComputations;

    const int kNoPointer = -10;

    public UIFillBar horizontalBar;
    public UIFillBar verticalBar;
    public Notification onDragStarted;
    public Notification onDragFinished;
    public Notification onMomentumMove;
    public Notification onStoppedMoving;
    public Transform cachedTransform;
    public UIPanel panel;
    public UIChildNavigator childNavigator;
    public UIScrollMovement movement = UIScrollMovement.ScrollHorizontal;
    public UIScrollInertia inertia = UIScrollInertia.InertiaWithSpringBack;
    public bool keepInView = true;
    public bool lockWhenFitting;
    public bool deferredDragStart = true;
    public bool elasticOverscroll = true;
    public float wheelGain = 0.25f;
    public float momentumGain = 35f;
    public UIScrollBarVisibility barVisibility = UIScrollBarVisibility.BarsIfScrollable;
    public Vector2 axisScale = new Vector2(1f, 0f);
    public UIPivot contentAlignment = UIPivot.TopLeft;
    // Older stored forms of the movement and the content alignment, converted in Awake.
    public Vector3 legacyScale = new Vector3(1f, 0f, 0f);
    public Vector2 legacyResetPosition = Vector2.zero;

    public Plane dragPlane;
    public Vector3 lastDragPoint;
    public bool pressed;
    public Vector3 momentum = Vector3.zero;
    public float wheelAccumulator;
    public Bounds contentBounds;
    public bool boundsValid;
    public bool moving;
    public bool ignoreBarCallbacks;
    public int dragPointer = kNoPointer;
    public Vector2 dragStartOffset = Vector2.zero;
    public bool dragStarted;

    public UIPanel GetPanel() { return panel; }

    public bool IsDragging() { return pressed && dragStarted; }

    public virtual Bounds GetContentBounds()
    {
        if (!boundsValid)
        {
            boundsValid = true;
            cachedTransform = transform;
            contentBounds = UIMath.GetWidgetBoundsRelative(cachedTransform, cachedTransform);
            ++contentBoundsComputations;
        }
        return contentBounds;
    }

    public bool AllowsHorizontal()
    {
        return movement == UIScrollMovement.ScrollHorizontal || movement == UIScrollMovement.ScrollBoth ||
               (movement == UIScrollMovement.ScrollCustom && axisScale.x != 0f);
    }

    public bool AllowsVertical()
    {
        return movement == UIScrollMovement.ScrollVertical || movement == UIScrollMovement.ScrollBoth ||
               (movement == UIScrollMovement.ScrollCustom && axisScale.y != 0f);
    }

    public virtual bool NeedsHorizontalScroll()
    {
        float width = GetContentBounds().size.x;
        if (panel.clipping == PanelClipMode.SoftClip)
            width += panel.GetClipSoftness().x * 2f;
        return Mathf.RoundToInt(width - panel.GetViewWidth()) > 0;
    }

    public virtual bool NeedsVerticalScroll()
    {
        float height = GetContentBounds().size.y;
        if (panel.clipping == PanelClipMode.SoftClip)
            height += panel.GetClipSoftness().y * 2f;
        return Mathf.RoundToInt(height - panel.GetViewHeight()) > 0;
    }

    public virtual bool IsScrollable()
    {
        if (!lockWhenFitting)
            return true;
        if (panel == null)
            panel = GetComponent<UIPanel>();
        if (panel == null)
            return false;
        Vector4 clip = panel.GetFinalClipRegion();
        Bounds b = GetContentBounds();
        float hx = clip.z == 0f ? Screen.width : clip.z * 0.5f;
        float hy = clip.w == 0f ? Screen.height : clip.w * 0.5f;
        if (AllowsHorizontal() && (b.min.x < clip.x - hx || b.max.x > clip.x + hx))
            return true;
        if (AllowsVertical() && (b.min.y < clip.y - hy || b.max.y > clip.y + hy))
            return true;
        return false;
    }

    public Vector3 GetVelocity() { return momentum; }

    public void SetVelocity(Vector3 value)
    {
        momentum = value;
        moving = true;
    }

    public bool ClampContent(bool instant) { return ClampContentAxes(instant, true, true); }

    public bool ClampContentAxes(bool instant, bool horizontal, bool vertical)
    {
        Bounds b = GetContentBounds();
        Vector3 offset = panel.GetConstrainOffset(b.min, b.max);
        if (!horizontal)
            offset.x = 0f;
        if (!vertical)
            offset.y = 0f;
        if (offset.sqrMagnitude <= 0.1f)
            return false;
        if (!instant && inertia == UIScrollInertia.InertiaWithSpringBack)
        {
            Vector3 target = cachedTransform.localPosition + offset;
            target.x = Mathf.Round(target.x);
            target.y = Mathf.Round(target.y);
            UISpringMover.Begin(panel.gameObject, target, 8f);
            return true;
        }
        ShiftContent(offset);
        if (Mathf.Abs(offset.x) > 0.01f)
            momentum.x = 0f;
        if (Mathf.Abs(offset.y) > 0.01f)
            momentum.y = 0f;
        if (Mathf.Abs(offset.z) > 0.01f)
            momentum.z = 0f;
        wheelAccumulator = 0f;
        return true;
    }

    public void StopSpringBack()
    {
        UISpringMover mover = GetComponent<UISpringMover>();
        if (mover != null)
            mover.enabled = false;
    }

    // The content changed: the bars re-read it.
    public void RefreshScrollBars() { SyncScrollBars(true); }

    public virtual void SyncScrollBars(bool recalculate)
    {
        // Reference tests first: the engine's null test costs a native lookup, paid on every
        // content move otherwise.
        if ((object)panel == null || panel == null)
            return;
        if (((object)horizontalBar == null || horizontalBar == null) &&
            ((object)verticalBar == null || verticalBar == null))
        {
            if (recalculate)
                boundsValid = false;
            return;
        }
        if (recalculate)
        {
            boundsValid = false;
            moving = IsScrollable();
        }
        Bounds b = GetContentBounds();
        Vector2 bMin = b.min;
        Vector2 bMax = b.max;
        Vector4 clip = panel.GetFinalClipRegion();
        bool soft = panel.clipping == PanelClipMode.SoftClip;
        Vector2 softness = panel.GetClipSoftness();
        if (horizontalBar != null && bMax.x > bMin.x)
        {
            int vw = Mathf.RoundToInt(clip.z);
            if ((vw & 1) != 0)
                vw -= 1;
            float half = Mathf.Round(vw * 0.5f);
            if (soft)
                half -= softness.x;
            float viewMin = clip.x - half;
            float viewMax = clip.x + half;
            SyncScrollBar(horizontalBar, viewMin - bMin.x, bMax.x - viewMax, bMax.x - bMin.x, half * 2f, false);
        }
        if (verticalBar != null && bMax.y > bMin.y)
        {
            int vh = Mathf.RoundToInt(clip.w);
            if ((vh & 1) != 0)
                vh -= 1;
            float half = Mathf.Round(vh * 0.5f);
            if (soft)
                half -= softness.y;
            float viewMin = clip.y - half;
            float viewMax = clip.y + half;
            SyncScrollBar(verticalBar, viewMin - bMin.y, bMax.y - viewMax, bMax.y - bMin.y, half * 2f, true);
        }
    }

    public void SyncScrollBar(UIFillBar bar, float before, float after, float contentSize, float viewSize,
                              bool inverted)
    {
        if (bar == null)
            return;
        ignoreBarCallbacks = true;
        float sum;
        if (viewSize < contentSize)
        {
            before = Mathf.Clamp01(before / contentSize);
            after = Mathf.Clamp01(after / contentSize);
            sum = before + after;
            bar.value = BarValue(before, sum, inverted);
        }
        else
        {
            before = Mathf.Clamp01(-before / viewSize);
            after = Mathf.Clamp01(-after / viewSize);
            sum = before + after;
            bar.value = BarValue(before, sum, inverted);
            if (contentSize > 0f)
            {
                before = Mathf.Clamp01(before / contentSize);
                after = Mathf.Clamp01(after / contentSize);
                sum = before + after;
            }
        }
        UIScrollHandle handle = bar as UIScrollHandle;
        if (handle != null)
            handle.barSize = 1f - sum;
        ignoreBarCallbacks = false;
    }

    static float BarValue(float before, float sum, bool inverted)
    {
        if (inverted)
            return sum > 0.001f ? 1f - before / sum : 0f;
        return sum > 0.001f ? before / sum : 1f;
    }

    // x = 0 shows the left end, y = 0 the top end; values outside 0..1 act as the nearer end.
    public virtual void ScrollTo(float x, float y, bool fromBars)
    {
        if (panel == null)
            panel = GetComponent<UIPanel>();
        if (panel == null)
            return;
        StopSpringBack();
        Bounds b = GetContentBounds();
        if (b.min.x == b.max.x || b.min.y == b.max.y)
            return;
        Vector4 clip = panel.GetFinalClipRegion();
        float hx = clip.z * 0.5f;
        float hy = clip.w * 0.5f;
        float left = b.min.x + hx;
        float right = b.max.x - hx;
        float bottom = b.min.y + hy;
        float top = b.max.y - hy;
        if (panel.clipping == PanelClipMode.SoftClip)
        {
            Vector2 soft = panel.GetClipSoftness();
            left -= soft.x;
            right += soft.x;
            bottom -= soft.y;
            top += soft.y;
        }
        float ox = Mathf.Lerp(left, right, x);
        float oy = Mathf.Lerp(top, bottom, y);
        float cx = clip.x;
        float cy = clip.y;
        bool horizontal = AllowsHorizontal();
        bool vertical = AllowsVertical();
        if (!fromBars)
        {
            Vector3 pos = cachedTransform.localPosition;
            if (horizontal)
                pos.x += cx - ox;
            if (vertical)
                pos.y += cy - oy;
            cachedTransform.localPosition = pos;
        }
        if (horizontal)
            cx = ox;
        if (vertical)
            cy = oy;
        Vector4 baseClip = panel.GetClipRegion();
        panel.SetClipOffset(new Vector2(cx - baseClip.x, cy - baseClip.y));
        if (fromBars)
            SyncScrollBars(dragPointer == kNoPointer);
    }

    public void MarkBoundsDirty() { boundsValid = false; }

    // Aligns the content's corner or edge named by the content alignment with the view.
    public void ResetToPivot()
    {
        if (!enabled || !gameObject.activeInHierarchy)
            return;
        boundsValid = false;
        Vector2 pv = UIMath.PivotToOffset(contentAlignment);
        ScrollTo(pv.x, 1f - pv.y, false);
        ScrollTo(pv.x, 1f - pv.y, true);
    }

    // The clip region changed: the position is re-applied from the bars.
    public virtual void OnScrollBarChanged()
    {
        if (ignoreBarCallbacks || (horizontalBar == null && verticalBar == null))
            return;
        ignoreBarCallbacks = true;
        boundsValid = false;
        Vector2 pv = UIMath.PivotToOffset(contentAlignment);
        float x = horizontalBar != null ? horizontalBar.value : pv.x;
        float y = verticalBar != null ? verticalBar.value : 1f - pv.y;
        ScrollTo(x, y, false);
        SyncScrollBars(true);
        ignoreBarCallbacks = false;
    }

    // On the bars' change lists: a bar moved by the user scrolls the content.
    public void OnScrollBarMoved()
    {
        if (ignoreBarCallbacks)
            return;
        ignoreBarCallbacks = true;
        float x = horizontalBar != null ? horizontalBar.value : 0f;
        float y = verticalBar != null ? verticalBar.value : 0f;
        ScrollTo(x, y, false);
        ignoreBarCallbacks = false;
    }

    public virtual void ShiftContent(Vector3 offset)
    {
        cachedTransform.localPosition += offset;
        Vector2 clipOffset = panel.GetClipOffset();
        clipOffset.x -= offset.x;
        clipOffset.y -= offset.y;
        panel.SetClipOffset(clipOffset);
        SyncScrollBars(false);
    }

    public void ShiftContentWorld(Vector3 offset)
    {
        Vector3 local = cachedTransform.InverseTransformPoint(offset) - cachedTransform.InverseTransformPoint(Vector3.zero);
        ShiftContent(local);
    }

    protected virtual void Awake()
    {
        cachedTransform = transform;
        panel = GetComponent<UIPanel>();
        if (panel != null && panel.clipping == PanelClipMode.NoClip)
            panel.SetClipping(PanelClipMode.ConstrainOnly);
        if (movement != UIScrollMovement.ScrollCustom && legacyScale.sqrMagnitude > 0.001f)
        {
            if (legacyScale.x == 1f && legacyScale.y == 0f)
                movement = UIScrollMovement.ScrollHorizontal;
            else if (legacyScale.x == 0f && legacyScale.y == 1f)
                movement = UIScrollMovement.ScrollVertical;
            else if (legacyScale.x == 1f && legacyScale.y == 1f)
                movement = UIScrollMovement.ScrollBoth;
            else
            {
                movement = UIScrollMovement.ScrollCustom;
                axisScale = new Vector2(legacyScale.x, legacyScale.y);
            }
            legacyScale = Vector3.zero;
        }
        if (contentAlignment == UIPivot.TopLeft && legacyResetPosition != Vector2.zero)
        {
            // Stored positions between the nine alignments take the nearest of them.
            Vector2 offset = new Vector2(SnapToThird(legacyResetPosition.x), 1f - SnapToThird(legacyResetPosition.y));
            contentAlignment = UIMath.OffsetToPivot(offset);
            legacyResetPosition = Vector2.zero;
        }
    }

    static float SnapToThird(float v)
    {
        if (v < 0.25f)
            return 0f;
        return v <= 0.75f ? 0.5f : 1f;
    }

    protected virtual void OnEnable()
    {
        list.Add(this);
        if (!Application.isPlaying)
            return;
        if (horizontalBar != null)
        {
            UICallbackEntry.AddToListEx(horizontalBar.onChange, OnScrollBarMoved, false);
            bool show = barVisibility == UIScrollBarVisibility.BarsAlways || (panel != null && NeedsHorizontalScroll());
            horizontalBar.SetAlpha(show ? 1f : 0f);
        }
        if (verticalBar != null)
        {
            UICallbackEntry.AddToListEx(verticalBar.onChange, OnScrollBarMoved, false);
            bool show = barVisibility == UIScrollBarVisibility.BarsAlways || (panel != null && NeedsVerticalScroll());
            verticalBar.SetAlpha(show ? 1f : 0f);
        }
    }

    protected virtual void OnDisable()
    {
        list.Remove(this);
    }

    public void HandlePress(bool isPressed)
    {
        if (UICamera.currentScheme == UICamera.ControllerScheme)
            return;
        if (deferredDragStart && isPressed)
        {
            dragStarted = false;
            dragStartOffset = Vector2.zero;
        }
        if (!enabled || !gameObject.activeInHierarchy)
            return;
        // A release ends the accepted press whatever the content does now, so that every
        // accepted press is followed by exactly one drag-finished notification.
        bool endsPress = false;
        if (!isPressed)
        {
            if (dragPointer == UICamera.currentTouchID)
                dragPointer = kNoPointer;
            endsPress = pressed;
            pressed = false;
            dragStarted = false;
        }
        boundsValid = false;
        moving = IsScrollable();
        if (!moving)
        {
            if (endsPress)
            {
                Notify(onDragFinished);
                Notify(onStoppedMoving);
            }
            return;
        }
        pressed = isPressed;
        if (isPressed)
        {
            momentum = Vector3.zero;
            wheelAccumulator = 0f;
            StopSpringBack();
            lastDragPoint = UICamera.lastWorldPosition;
            dragPlane = new Plane(cachedTransform.rotation * new Vector3(0f, 0f, -1f), lastDragPoint);
            Vector2 co = panel.GetClipOffset();
            co.x = Mathf.Round(co.x);
            co.y = Mathf.Round(co.y);
            panel.SetClipOffset(co);
            Vector3 pos = cachedTransform.localPosition;
            pos.x = Mathf.Round(pos.x);
            pos.y = Mathf.Round(pos.y);
            cachedTransform.localPosition = pos;
            if (!deferredDragStart)
            {
                dragStarted = true;
                dragStartOffset = Vector2.zero;
                Notify(onDragStarted);
            }
            return;
        }
        if (keepInView && panel.clipping != PanelClipMode.NoClip)
            ClampContentAxes(inertia == UIScrollInertia.NoInertia, AllowsHorizontal(), AllowsVertical());
        if (endsPress)
            Notify(onDragFinished);
        if (!moving)
            Notify(onStoppedMoving);
    }

    public void HandleDrag()
    {
        if (UICamera.currentScheme == UICamera.ControllerScheme || !enabled || !gameObject.activeInHierarchy ||
            !moving)
            return;
        UICamera.MouseOrTouch touch = UICamera.currentTouch;
        Camera cam = UICamera.currentCamera;
        if (touch == null || cam == null)
            return;
        if (dragPointer == kNoPointer)
            dragPointer = UICamera.currentTouchID;
        touch.clickNotification = 2;
        if (deferredDragStart && !dragStarted)
        {
            dragStarted = true;
            dragStartOffset = touch.totalDelta;
            Notify(onDragStarted);
        }
        Vector2 screen = deferredDragStart ? touch.pos - dragStartOffset : touch.pos;
        Ray ray = cam.ScreenPointToRay(new Vector3(screen.x, screen.y, 0f));
        float distance;
        if (!dragPlane.Raycast(ray, out distance))
            return;
        Vector3 point = ray.GetPoint(distance);
        Vector3 offset = point - lastDragPoint;
        lastDragPoint = point;
        if (offset.x != 0f || offset.y != 0f || offset.z != 0f)
        {
            offset = cachedTransform.InverseTransformDirection(offset);
            switch (movement)
            {
            case UIScrollMovement.ScrollHorizontal: offset.y = 0f; offset.z = 0f; break;
            case UIScrollMovement.ScrollVertical: offset.x = 0f; offset.z = 0f; break;
            case UIScrollMovement.ScrollBoth: offset.z = 0f; break;
            default: offset = new Vector3(offset.x * axisScale.x, offset.y * axisScale.y, 0f); break;
            }
            offset = cachedTransform.TransformDirection(offset);
        }
        if (inertia == UIScrollInertia.NoInertia)
            momentum = Vector3.zero;
        else
            momentum = Vector3.Lerp(momentum, momentum + offset * (0.01f * momentumGain), 0.67f);
        if (!elasticOverscroll || inertia != UIScrollInertia.InertiaWithSpringBack)
            ShiftContentWorld(offset);
        else
        {
            Bounds b = GetContentBounds();
            Vector3 constrain = panel.GetConstrainOffset(b.min, b.max);
            if (constrain.magnitude > 1f)
            {
                ShiftContentWorld(offset * 0.5f);
                momentum *= 0.5f;
            }
            else
                ShiftContentWorld(offset);
        }
        if (keepInView && panel.clipping != PanelClipMode.NoClip && inertia != UIScrollInertia.InertiaWithSpringBack)
            ClampContentAxes(true, AllowsHorizontal(), AllowsVertical());
    }

    public void HandleWheel(float delta)
    {
        if (!enabled || !gameObject.activeInHierarchy || wheelGain == 0f)
            return;
        StopSpringBack();
        moving = moving || IsScrollable();
        if (Mathf.Sign(wheelAccumulator) != Mathf.Sign(delta))
            wheelAccumulator = 0f;
        wheelAccumulator += delta * wheelGain;
    }

    protected virtual void LateUpdate()
    {
        if (!Application.isPlaying)
            return;
        float dt = UIRealClock.GetDeltaTime();
        if (barVisibility != UIScrollBarVisibility.BarsAlways &&
            ((object)horizontalBar != null || (object)verticalBar != null) &&
            (horizontalBar != null || verticalBar != null) && panel != null)
        {
            bool showH = false, showV = false;
            if (barVisibility != UIScrollBarVisibility.BarsWhileMoving || dragPointer != kNoPointer ||
                momentum.magnitude > 0.01f)
            {
                showV = NeedsVerticalScroll();
                showH = NeedsHorizontalScroll();
            }
            FadeBar(horizontalBar, showH, dt);
            FadeBar(verticalBar, showV, dt);
        }
        if (!moving)
            return;
        if (pressed)
        {
            wheelAccumulator = 0f;
            UIMath.SpringDampen3(ref momentum, 9f, dt);
            return;
        }
        if (momentum.magnitude > 0.0001f || wheelAccumulator != 0f)
        {
            float w = wheelAccumulator * 0.05f;
            Vector3 push;
            switch (movement)
            {
            case UIScrollMovement.ScrollHorizontal: push = new Vector3(w, 0f, 0f); break;
            case UIScrollMovement.ScrollVertical: push = new Vector3(0f, w, 0f); break;
            case UIScrollMovement.ScrollBoth: push = new Vector3(w, w, 0f); break;
            default: push = new Vector3(w * axisScale.x, w * axisScale.y, 0f); break;
            }
            momentum -= cachedTransform.TransformDirection(push);
            wheelAccumulator = UIMath.SpringLerpFloat(wheelAccumulator, 0f, 20f, dt);
            Vector3 offset = UIMath.SpringDampen3(ref momentum, 9f, dt);
            ShiftContentWorld(offset);
            if (keepInView && panel.clipping != PanelClipMode.NoClip)
            {
                if (childNavigator != null && childNavigator.enabled && childNavigator.gameObject.activeInHierarchy)
                {
                    if (childNavigator.pagingThreshold != 0f)
                    {
                        momentum = Vector3.zero;
                        wheelAccumulator = 0f;
                    }
                    else
                        childNavigator.Recenter();
                }
                else
                    ClampContentAxes(false, AllowsHorizontal(), AllowsVertical());
            }
            Notify(onMomentumMove);
            return;
        }
        wheelAccumulator = 0f;
        momentum = Vector3.zero;
        UISpringMover mover = GetComponent<UISpringMover>();
        if (mover == null || !mover.enabled)
        {
            moving = false;
            Notify(onStoppedMoving);
        }
    }

    static void FadeBar(UIFillBar bar, bool show, float dt)
    {
        if (bar == null)
            return;
        float alpha = bar.GetAlpha();
        float next = Mathf.Clamp01(alpha + (show ? dt * 6f : -dt * 3f));
        if (next != alpha)
            bar.SetAlpha(next);
    }

    static void Notify(Notification callback)
    {
        if (callback != null)
            callback();
    }
}
