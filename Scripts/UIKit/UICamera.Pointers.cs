using System.Collections;
using VexelEngine;

// The event camera's pointer events: the delivery of the UI messages, the selection, the
// tooltip, the press, drag and release steps of a pointer, and the mouse.
public partial class UICamera
{
    // Dispatch

    // Delivers one message to the object and a copy to the generic handler; nothing from inside
    // a delivery, and nothing to an object that is gone or inactive.
    public static void Notify(GameObject go, string funcName, object obj)
    {
        if (s_Notifying)
            return;
        s_Notifying = true;
        if (UITools.IsObjectActive(go))
        {
            go.SendMessage(funcName, obj, SendMessageOptions.DontRequireReceiver);
            // The reference test first: without a generic handler no engine-side check runs.
            if (!ReferenceEquals(s_GenericEventHandler, null) && s_GenericEventHandler != null &&
                s_GenericEventHandler != go)
                s_GenericEventHandler.SendMessage(funcName, obj, SendMessageOptions.DontRequireReceiver);
        }
        s_Notifying = false;
    }

    public static void Select(GameObject go)
    {
        SetSelectedObject(go, currentScheme);
    }

    public static void SetSelectedObject(GameObject go, int scheme)
    {
        if (s_SelectionPending)
        {
            s_PendingObject = go;
            return;
        }
        if (s_SelectedObject == go)
            return;
        if (list.count == 0)
            return;
        UICamera runner = go != null ? FindForLayer(go.layer) : list.items[0];
        // A request no camera can run is dropped, so that it does not hold back later ones.
        if (runner == null || !UITools.IsBehaviourActive(runner))
            return;
        s_PendingObject = go;
        s_PendingScheme = scheme;
        s_SelectionPending = true;
        s_PendingOwner = runner;
        runner.StartCoroutine(runner.ApplyPendingSelection());
    }

    public static bool IsSelectionPending()
    {
        return s_SelectionPending;
    }

    IEnumerator ApplyPendingSelection()
    {
        yield return new WaitForEndOfFrame();
        // A click applied the selection directly, or the camera let go of the request.
        if (!s_SelectionPending || s_PendingOwner != this)
            yield break;
        if (onSelect != null)
            onSelect(s_SelectedObject, false);
        Notify(s_SelectedObject, SelectMessage, false);
        s_SelectedObject = s_PendingObject;
        s_PendingObject = null;
        s_SelectionPending = false;
        s_PendingOwner = null;
        if (s_SelectedObject != null)
        {
            currentEventCamera = this;
            currentCamera = m_CachedCamera;
            currentScheme = s_PendingScheme;
            inputHasFocus = s_SelectedObject.GetComponent<UITextInput>() != null;
            if (onSelect != null)
                onSelect(s_SelectedObject, true);
            Notify(s_SelectedObject, SelectMessage, true);
            currentEventCamera = null;
        }
        else
        {
            inputHasFocus = false;
        }
    }

    public void SetTooltipVisible(bool show)
    {
        m_TooltipTime = 0f;
        if (onTooltip != null)
            onTooltip(m_Tooltip, show);
        Notify(m_Tooltip, TooltipMessage, show);
        if (!show)
            m_Tooltip = null;
    }

    void HideTooltip()
    {
        if (m_Tooltip != null)
            SetTooltipVisible(false);
    }

    // The press, move and release steps of the current pointer record.
    public void HandlePointer(bool pressed, bool unpressed)
    {
        MouseOrTouch touch = currentTouch;
        bool mouse = currentScheme == MouseScheme;
        float drag = mouse ? mouseDragThreshold : touchDragThreshold;
        float click = mouse ? mouseClickThreshold : touchClickThreshold;
        drag *= drag;
        click *= click;

        if (pressed)
            PressPointer(touch);
        else if (touch.pressed != null && (touch.delta.sqrMagnitude != 0f || touch.current != touch.last))
            MovePointer(touch, drag, click);
        if (unpressed)
            ReleasePointer(touch, mouse, drag);
    }

    // The press: the old press target hears its end, the object under the pointer becomes
    // pressed and dragged and is selected.
    void PressPointer(MouseOrTouch touch)
    {
        HideTooltip();
        touch.pressStarted = true;
        if (onPress != null)
            onPress(touch.pressed, false);
        Notify(touch.pressed, PressMessage, false);
        touch.pressed = touch.current;
        touch.dragged = touch.current;
        touch.clickNotification = 2;
        touch.totalDelta = Vector2.zero;
        touch.dragStarted = false;
        if (onPress != null)
            onPress(touch.pressed, true);
        Notify(touch.pressed, PressMessage, true);
        if (touch.pressed != s_SelectedObject)
        {
            HideTooltip();
            currentScheme = TouchScheme;
            Select(touch.pressed);
        }
    }

    // A pressed pointer that moved or changed objects: the drag starts past the drag threshold
    // (drag and click are squared distances) or on leaving the object, then reports its moves
    // and the objects it passes; a move past the click threshold cancels the click.
    void MovePointer(MouseOrTouch touch, float drag, float click)
    {
        touch.totalDelta += touch.delta;
        float mag = touch.totalDelta.sqrMagnitude;
        bool justStarted = false;
        if (!touch.dragStarted && touch.last != touch.current)
        {
            touch.dragStarted = true;
            touch.delta = touch.totalDelta;
            isDragging = true;
            if (onDragStart != null)
                onDragStart(touch.dragged);
            Notify(touch.dragged, DragStartMessage, null);
            if (onDragOver != null)
                onDragOver(touch.last, touch.dragged);
            Notify(touch.last, DragOverMessage, touch.dragged);
            isDragging = false;
        }
        else if (!touch.dragStarted && drag < mag)
        {
            justStarted = true;
            touch.dragStarted = true;
            touch.delta = touch.totalDelta;
        }
        if (touch.dragStarted)
        {
            HideTooltip();
            isDragging = true;
            bool isDisabled = touch.clickNotification == 0;
            if (justStarted)
            {
                if (onDragStart != null)
                    onDragStart(touch.dragged);
                Notify(touch.dragged, DragStartMessage, null);
                if (onDragOver != null)
                    onDragOver(touch.current, touch.dragged);
                Notify(touch.current, DragOverMessage, touch.dragged);
            }
            else if (touch.last != touch.current)
            {
                if (onDragOut != null)
                    onDragOut(touch.last, touch.dragged);
                Notify(touch.last, DragOutMessage, touch.dragged);
                if (onDragOver != null)
                    onDragOver(touch.current, touch.dragged);
                Notify(touch.current, DragOverMessage, touch.dragged);
            }
            if (onDrag != null)
                onDrag(touch.dragged, touch.delta);
            Notify(touch.dragged, DragMessage, touch.delta);
            touch.last = touch.current;
            isDragging = false;
            if (isDisabled)
                touch.clickNotification = 0;
            else if (touch.clickNotification == 2 && click < mag)
                touch.clickNotification = 0;
        }
    }

    // The release: the drag ends, the press ends, and a release that stayed a click selects
    // and clicks (twice within 0.35 seconds a double click), one that dragged drops.
    void ReleasePointer(MouseOrTouch touch, bool mouse, float drag)
    {
        touch.pressStarted = false;
        HideTooltip();
        if (touch.pressed != null)
        {
            if (touch.dragStarted)
            {
                if (onDragOut != null)
                    onDragOut(touch.last, touch.dragged);
                Notify(touch.last, DragOutMessage, touch.dragged);
                if (onDragEnd != null)
                    onDragEnd(touch.dragged);
                Notify(touch.dragged, DragEndMessage, null);
            }
            if (onPress != null)
                onPress(touch.pressed, false);
            Notify(touch.pressed, PressMessage, false);
            if (mouse)
            {
                if (onHover != null)
                    onHover(touch.current, true);
                Notify(touch.current, HoverMessage, true);
            }
            s_MouseHovered = touch.current;
            if (touch.dragged == touch.current ||
                (currentScheme != ControllerScheme && touch.clickNotification != 0 &&
                 touch.totalDelta.sqrMagnitude < drag))
            {
                // The click settles the selection at once: a pending request is dropped.
                s_PendingObject = null;
                s_SelectionPending = false;
                s_PendingOwner = null;
                if (touch.pressed != s_SelectedObject)
                {
                    s_SelectedObject = touch.pressed;
                    if (onSelect != null)
                        onSelect(touch.pressed, true);
                    Notify(touch.pressed, SelectMessage, true);
                }
                else
                {
                    s_SelectedObject = touch.pressed;
                }
                if (touch.clickNotification != 0 && touch.pressed == touch.current)
                {
                    float time = UIRealClock.GetTime();
                    if (onClick != null)
                        onClick(touch.pressed);
                    Notify(touch.pressed, ClickMessage, null);
                    if (time < touch.clickTime + 0.35f)
                    {
                        if (onDoubleClick != null)
                            onDoubleClick(touch.pressed);
                        Notify(touch.pressed, DoubleClickMessage, null);
                    }
                    touch.clickTime = time;
                }
            }
            else if (touch.dragStarted)
            {
                if (onDrop != null)
                    onDrop(touch.current, touch.dragged);
                Notify(touch.current, DropMessage, touch.dragged);
            }
        }
        touch.dragStarted = false;
        touch.pressed = null;
        touch.dragged = null;
    }

    public void UpdateMouse()
    {
        Vector3 mousePos = Input.mousePosition;
        lastTouchPosition = new Vector2(mousePos.x, mousePos.y);
        s_Mouse[0].delta = lastTouchPosition - s_Mouse[0].pos;
        s_Mouse[0].pos = lastTouchPosition;
        bool moved = s_Mouse[0].delta.sqrMagnitude > 0.001f;
        for (int i = 1; i < 3; ++i)
        {
            s_Mouse[i].pos = s_Mouse[0].pos;
            s_Mouse[i].delta = s_Mouse[0].delta;
        }

        bool justPressed;
        bool isPressed = ReadMouseButtons(out justPressed);

        if (s_MouseParked && (isPressed || (lastTouchPosition - s_MouseParkedAt).sqrMagnitude > 0.001f))
            s_MouseParked = false;

        float now = UIRealClock.GetTime();
        if (isPressed || moved || m_NextRaycast < now)
        {
            m_NextRaycast = now + 0.02f;
            if (!FindHitObject(lastTouchPosition))
                FallBackHovered();
            for (int i = 0; i < 3; ++i)
                s_Mouse[i].current = s_MouseParked ? null : hoveredObject;
        }

        bool highlightChanged = s_Mouse[0].last != s_Mouse[0].current;
        if (highlightChanged)
            currentScheme = MouseScheme;

        // The tooltip timer.
        if (isPressed)
        {
            m_TooltipTime = 0f;
        }
        else if (moved && (!stickyTooltip || highlightChanged))
        {
            if (m_TooltipTime != 0f)
                m_TooltipTime = now + tooltipDelay;
            else if (m_Tooltip != null)
                SetTooltipVisible(false);
        }

        if (onMouseMove != null)
        {
            currentTouch = s_Mouse[0];
            onMouseMove(s_Mouse[0].delta);
            currentTouch = null;
        }

        // Hover-out.
        if ((justPressed || !isPressed) && s_MouseHovered != null && highlightChanged)
        {
            currentScheme = MouseScheme;
            currentTouch = s_Mouse[0];
            HideTooltip();
            if (onHover != null)
                onHover(s_MouseHovered, false);
            Notify(s_MouseHovered, HoverMessage, false);
            s_MouseHovered = null;
        }

        HandleMouseButtons();

        // Hover-in.
        if (!isPressed && highlightChanged)
        {
            currentScheme = MouseScheme;
            m_TooltipTime = now + tooltipDelay;
            s_MouseHovered = s_Mouse[0].current;
            currentTouch = s_Mouse[0];
            if (onHover != null)
                onHover(s_MouseHovered, true);
            Notify(s_MouseHovered, HoverMessage, true);
        }
        currentTouch = null;

        s_Mouse[0].last = s_Mouse[0].current;
        for (int i = 1; i < 3; ++i)
            s_Mouse[i].last = s_Mouse[0].last;
    }

    // Whether a mouse button is held (justPressed: went down this frame); either makes the
    // mouse the current scheme.
    static bool ReadMouseButtons(out bool justPressed)
    {
        bool isPressed = false;
        justPressed = false;
        for (int i = 0; i < 3; ++i)
        {
            if (Input.GetMouseButtonDown(i))
            {
                currentScheme = MouseScheme;
                justPressed = true;
                isPressed = true;
            }
            else if (Input.GetMouseButton(i))
            {
                currentScheme = MouseScheme;
                isPressed = true;
            }
        }
        return isPressed;
    }

    // Each button's press, drag and release as its own pointer, under its mouse key code; a
    // held button stays with the camera it was pressed on.
    void HandleMouseButtons()
    {
        for (int i = 0; i < 3; ++i)
        {
            bool down = Input.GetMouseButtonDown(i);
            bool up = Input.GetMouseButtonUp(i);
            if (down || up)
                currentScheme = MouseScheme;
            currentTouch = s_Mouse[i];
            currentTouchID = -1 - i;
            currentKey = (KeyCode)(323 + i);
            if (down)
                currentTouch.pressedCam = currentCamera;
            else if (currentTouch.pressed != null)
                currentCamera = currentTouch.pressedCam;
            HandlePointer(down, up);
            currentKey = KeyCode.None;
        }
    }
}
