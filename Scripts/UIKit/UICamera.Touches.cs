using System.Collections.Generic;
using VexelEngine;

// The event camera's pointer records: the mouse buttons, the touches by finger and the
// controller, the counts of pressing and dragging pointers, the touches' frame and the
// release of every pointer.
public partial class UICamera
{
    public static MouseOrTouch GetMouseRecord(int button)
    {
        return s_Mouse[button];
    }

    // −1..−3: the mouse records; the controller's id: its record; another negative id: none; else
    // the touch record of the finger, made when missing.
    public static MouseOrTouch GetTouchRecord(int id)
    {
        if (id < 0)
        {
            if (id >= -3)
                return s_Mouse[-id - 1];
            return id == ControllerId ? s_Controller : null;
        }
        MouseOrTouch record;
        if (!s_Touches.TryGetValue(id, out record))
        {
            record = new MouseOrTouch();
            record.pressTime = UIRealClock.GetTime();
            record.touchBegan = true;
            s_Touches.Add(id, record);
        }
        return record;
    }

    public static void RemoveTouchRecord(int id)
    {
        s_Touches.Remove(id);
    }

    public static int CountTouchRecords()
    {
        return s_Touches.Count;
    }

    public static GameObject GetSelectedObject()
    {
        return s_SelectedObject;
    }

    public static GameObject GetGenericEventHandler()
    {
        return s_GenericEventHandler;
    }

    public static void SetGenericEventHandler(GameObject go)
    {
        s_GenericEventHandler = go;
    }

    public static GameObject GetMouseHoveredObject()
    {
        return s_MouseHovered;
    }

    public static bool IsHovered(GameObject go)
    {
        if (currentScheme == MouseScheme)
            return go != null && hoveredObject == go;
        if (currentScheme == ControllerScheme)
            return go != null && s_SelectedObject == go;
        return false;
    }

    public static bool IsObjectPressed(GameObject go)
    {
        for (int i = 0; i < 3; ++i)
            if (s_Mouse[i].pressed == go)
                return true;
        foreach (KeyValuePair<int, MouseOrTouch> pair in s_Touches)
            if (pair.Value.pressed == go)
                return true;
        return s_Controller.pressed == go;
    }

    public static int CountPressingPointers()
    {
        int count = 0;
        foreach (KeyValuePair<int, MouseOrTouch> pair in s_Touches)
            if (pair.Value.pressed != null)
                ++count;
        for (int i = 0; i < 3; ++i)
            if (s_Mouse[i].pressed != null)
                ++count;
        if (s_Controller.pressed != null)
            ++count;
        return count;
    }

    public static int CountDraggingPointers()
    {
        int count = 0;
        foreach (KeyValuePair<int, MouseOrTouch> pair in s_Touches)
            if (pair.Value.dragged != null)
                ++count;
        for (int i = 0; i < 3; ++i)
            if (s_Mouse[i].dragged != null)
                ++count;
        if (s_Controller.dragged != null)
            ++count;
        return count;
    }

    public void UpdateTouches()
    {
        currentScheme = TouchScheme;
        int count = Input.touchCount;
        for (int i = 0; i < count; ++i)
        {
            Touch t = Input.GetTouch(i);
            currentTouchID = allowMultiTouch ? t.touchId : 1;
            currentTouch = GetTouchRecord(currentTouchID);
            bool pressed = t.phase == TouchPhase.Began || currentTouch.touchBegan;
            bool unpressed = t.phase == TouchPhase.Ended || t.phase == TouchPhase.Canceled;
            currentTouch.touchBegan = false;
            currentTouch.delta = pressed ? Vector2.zero : t.position - currentTouch.pos;
            currentTouch.pos = t.position;
            if (!FindHitObject(currentTouch.pos))
                FallBackHovered();
            currentTouch.last = currentTouch.current;
            currentTouch.current = hoveredObject;
            lastTouchPosition = currentTouch.pos;
            if (pressed)
                currentTouch.pressedCam = currentCamera;
            else if (currentTouch.pressed != null)
                currentCamera = currentTouch.pressedCam;
            if (t.tapCount > 1)
                currentTouch.clickTime = UIRealClock.GetTime();
            HandlePointer(pressed, unpressed);
            if (unpressed)
                RemoveTouchRecord(currentTouchID);
            currentTouch.last = null;
            currentTouch = null;
            if (!allowMultiTouch)
                break;
        }
        if (count > 0)
        {
            Vector3 mouse = Input.mousePosition;
            s_MouseParked = true;
            s_MouseParkedAt = new Vector2(mouse.x, mouse.y);
        }
        if (count == 0 && useMouse)
            UpdateMouse();
    }

    // Lets go of every pressed pointer without a click; the engine sends it when the
    // application is paused.
    public void ReleaseAllPointers()
    {
        MouseOrTouch kept = currentTouch;
        if (useTouch)
        {
            s_TouchIds.Clear();
            foreach (KeyValuePair<int, MouseOrTouch> pair in s_Touches)
                if (pair.Value.pressed != null)
                    s_TouchIds.Add(pair.Key);
            for (int i = 0; i < s_TouchIds.Count; ++i)
            {
                currentTouchID = s_TouchIds[i];
                currentTouch = s_Touches[currentTouchID];
                currentScheme = TouchScheme;
                currentTouch.clickNotification = 0;
                // The touch step leaves no previous object behind; without one the release
                // would read as the pointer leaving its object and start a drag.
                currentTouch.last = currentTouch.current;
                HandlePointer(false, true);
                currentTouch.last = null;
            }
            for (int i = 0; i < s_TouchIds.Count; ++i)
                RemoveTouchRecord(s_TouchIds[i]);
        }
        if (useMouse)
        {
            for (int i = 0; i < 3; ++i)
            {
                if (s_Mouse[i].pressed == null)
                    continue;
                currentTouch = s_Mouse[i];
                currentTouchID = -1 - i;
                currentKey = (KeyCode)(323 + i);
                currentScheme = MouseScheme;
                currentTouch.clickNotification = 0;
                HandlePointer(false, true);
            }
            currentKey = KeyCode.None;
        }
        if (useController && s_Controller.pressed != null)
        {
            currentTouch = s_Controller;
            currentTouchID = ControllerId;
            currentScheme = ControllerScheme;
            currentTouch.last = currentTouch.current;
            currentTouch.current = s_SelectedObject;
            currentTouch.clickNotification = 0;
            HandlePointer(false, true);
            currentTouch.last = null;
        }
        currentTouch = kept;
    }
}
