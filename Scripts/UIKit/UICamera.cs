using System.Collections;
using System.Collections.Generic;
using VexelEngine;

// Makes a camera an event camera: touches, the mouse, keys and a controller reach the widgets
// it renders as UI event messages. Every enabled event camera is in the class's list, highest
// camera depth first; only the first active one processes input, the others take part in hit
// tests. The class-wide state below is what handlers read while a message is delivered.
public class UICamera : MonoBehaviour
{
    // One pointer: a mouse button, a touch or the controller.
    public class MouseOrTouch
    {
        public Camera pressedCam;
        public GameObject last;
        public GameObject current;
        public GameObject pressed;
        public GameObject dragged;
        public Vector2 pos;
        public Vector2 lastPos;
        public Vector2 delta;
        public Vector2 totalDelta;
        public float pressTime;
        public float clickTime;
        // 0 no click, 1 click always, 2 click while the press stays within the click threshold.
        public int clickNotification = 1;
        public bool touchBegan = true;
        public bool pressStarted;
        public bool dragStarted;

        public bool IsOverUIRoot()
        {
            return current != null && current != fallThrough &&
                   UITools.FindComponentUpwards<UIScreenRoot>(current) != null;
        }
    }

    // One hit candidate of a test.
    public struct DepthEntry
    {
        public int depth;
        public RaycastHit hit;
        public Vector3 point;
        public GameObject go;
    }

    public delegate void ObjectDelegate(GameObject go);
    public delegate void BoolDelegate(GameObject go, bool state);
    public delegate void FloatDelegate(GameObject go, float delta);
    public delegate void VectorDelegate(GameObject go, Vector2 delta);
    public delegate void ObjectPairDelegate(GameObject go, GameObject dragged);
    public delegate void KeyCodeDelegate(GameObject go, KeyCode key);
    public delegate void MoveDelegate(Vector2 delta);
    public delegate void VoidDelegate();
    public delegate bool KeyQuery(KeyCode key);
    public delegate float AxisQuery(string name);

    // The UI event messages.
    public const string HoverMessage = "OnUIHover";
    public const string PressMessage = "OnUIPress";
    public const string SelectMessage = "OnUISelect";
    public const string ClickMessage = "OnUIClick";
    public const string DoubleClickMessage = "OnUIDoubleClick";
    public const string DragStartMessage = "OnUIDragStart";
    public const string DragMessage = "OnUIDrag";
    public const string DragOverMessage = "OnUIDragOver";
    public const string DragOutMessage = "OnUIDragOut";
    public const string DragEndMessage = "OnUIDragEnd";
    public const string DropMessage = "OnUIDrop";
    public const string KeyMessage = "OnUIKey";
    public const string ScrollMessage = "OnUIScroll";
    public const string TooltipMessage = "OnUITooltip";

    public const int MouseScheme = 0;
    public const int TouchScheme = 1;
    public const int ControllerScheme = 2;
    public const int ControllerId = -100;

    // Settings.
    // What the camera's raycast looks for: 0 world objects in 3D, 1 widgets in 3D, 2 world
    // objects in 2D, 3 widgets in 2D.
    public int eventType = 1;
    public LayerMask eventReceiverMask = -1;
    public bool debug;
    public bool useMouse = true;
    public bool useTouch = true;
    public bool allowMultiTouch = true;
    public bool useKeyboard = true;
    public bool useController = true;
    public bool stickyTooltip = true;
    public float tooltipDelay = 1f;
    public float mouseDragThreshold = 4f;
    public float mouseClickThreshold = 10f;
    public float touchDragThreshold = 40f;
    public float touchClickThreshold = 40f;
    public float rangeDistance = -1f;
    public string scrollAxisName = UIKitTexts.ScrollAxis;
    public string verticalAxisName = UIKitTexts.VerticalAxis;
    public string horizontalAxisName = UIKitTexts.HorizontalAxis;
    public KeyCode submitKey0 = KeyCode.Return;
    public KeyCode submitKey1 = KeyCode.JoystickButton0;
    public KeyCode cancelKey0 = KeyCode.Escape;
    public KeyCode cancelKey1 = KeyCode.JoystickButton1;

    // Listener hooks, each invoked right before its message (also when the message is dropped).
    public static ObjectDelegate onClick;
    public static ObjectDelegate onDoubleClick;
    public static BoolDelegate onHover;
    public static BoolDelegate onPress;
    public static BoolDelegate onSelect;
    public static FloatDelegate onScroll;
    public static VectorDelegate onDrag;
    public static ObjectDelegate onDragStart;
    public static ObjectPairDelegate onDragOver;
    public static ObjectPairDelegate onDragOut;
    public static ObjectDelegate onDragEnd;
    public static ObjectPairDelegate onDrop;
    public static KeyCodeDelegate onKey;
    public static BoolDelegate onTooltip;
    public static MoveDelegate onMouseMove;
    public static VoidDelegate onCustomInput;
    public static VoidDelegate onScreenResize;

    // The kit's key and axis input; replacing one changes that input for the whole kit.
    public static KeyQuery GetKeyDown = Input.GetKeyDown;
    public static KeyQuery GetKeyUp = Input.GetKeyUp;
    public static KeyQuery GetKey = Input.GetKey;
    public static AxisQuery GetAxis = Input.GetAxis;

    // Class-wide state.
    public static BetterList<UICamera> list = new BetterList<UICamera>();
    public static UICamera currentEventCamera;
    public static Camera currentCamera;
    public static int currentScheme = MouseScheme;
    public static int currentTouchID = -1;
    public static KeyCode currentKey = KeyCode.None;
    public static MouseOrTouch currentTouch;
    public static bool inputHasFocus;
    public static GameObject hoveredObject;
    public static Vector3 lastWorldPosition = Vector3.zero;
    public static RaycastHit lastHit;
    public static Vector2 lastTouchPosition = Vector2.zero;
    public static bool isDragging;
    public static bool showTooltips = true;
    public static GameObject fallThrough;

    static GameObject s_GenericEventHandler;
    static GameObject s_SelectedObject;
    static GameObject s_MouseHovered;
    // Where touches last left the mouse that the platform moves with them: parked there, it
    // hovers nothing until it moves on its own or a button goes down, so that a tapped button
    // goes back to its normal look when the finger lifts.
    static bool s_MouseParked;
    static Vector2 s_MouseParkedAt;
    static MouseOrTouch[] s_Mouse = { new MouseOrTouch(), new MouseOrTouch(), new MouseOrTouch() };
    static Dictionary<int, MouseOrTouch> s_Touches = new Dictionary<int, MouseOrTouch>();
    static List<int> s_TouchIds = new List<int>();
    static MouseOrTouch s_Controller = new MouseOrTouch();
    static int s_LastScreenWidth;
    static int s_LastScreenHeight;
    static DepthEntry s_Hit;
    static BetterList<DepthEntry> s_Hits = new BetterList<DepthEntry>();
    static Plane s_Plane2D = new Plane(new Vector3(0f, 0f, -1f), 0f);
    static GameObject s_PendingObject;
    static int s_PendingScheme;
    static bool s_SelectionPending;
    static UICamera s_PendingOwner;
    static float s_NextAxisEvent;
    static bool s_Notifying;
    static readonly BetterList<DepthEntry>.ItemCompare s_CompareHitDepth = CompareHitDepth;
    static readonly BetterList<UICamera>.ItemCompare s_CompareByDepth = CompareByDepth;

    Camera m_CachedCamera;
    GameObject m_Tooltip;
    float m_TooltipTime;
    float m_NextRaycast;

    // The camera component of the same object.
    public Camera GetCachedCamera()
    {
        if (m_CachedCamera == null)
            m_CachedCamera = GetComponent<Camera>();
        return m_CachedCamera;
    }

    // Queries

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

    public static UICamera GetFirstActiveCamera()
    {
        for (int i = 0; i < list.count; ++i)
        {
            UICamera eventCamera = list.items[i];
            if (eventCamera != null && UITools.IsBehaviourActive(eventCamera))
                return eventCamera;
        }
        return null;
    }

    public static Camera GetHandlerCamera()
    {
        UICamera eventCamera = GetFirstActiveCamera();
        return eventCamera != null ? eventCamera.GetCachedCamera() : null;
    }

    public static bool IsEventHandler(UICamera eventCamera)
    {
        return eventCamera != null && GetFirstActiveCamera() == eventCamera;
    }

    public static Ray GetCurrentRay()
    {
        if (currentCamera != null && currentTouch != null)
            return currentCamera.ScreenPointToRay(new Vector3(currentTouch.pos.x, currentTouch.pos.y, 0f));
        return new Ray();
    }

    public static bool IsPointerOverUIRoot()
    {
        if (currentTouch != null)
            return currentTouch.IsOverUIRoot();
        return hoveredObject != null && hoveredObject != fallThrough &&
               UITools.FindComponentUpwards<UIScreenRoot>(hoveredObject) != null;
    }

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

    // Ordering

    // Higher camera depth first.
    public static int CompareByDepth(UICamera a, UICamera b)
    {
        float da = a.GetCachedCamera() != null ? a.GetCachedCamera().depth : 0f;
        float db = b.GetCachedCamera() != null ? b.GetCachedCamera().depth : 0f;
        if (da < db)
            return 1;
        if (da > db)
            return -1;
        return 0;
    }

    // Higher hit depth first.
    public static int CompareHitDepth(DepthEntry a, DepthEntry b)
    {
        if (a.depth < b.depth)
            return 1;
        if (a.depth > b.depth)
            return -1;
        return 0;
    }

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
            }
            else if (mode == 2 || mode == 3)
            {
                float enter;
                if (!s_Plane2D.Raycast(ray, out enter))
                    continue;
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
                    continue;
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
            }
        }
        return false;
    }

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
        else if (touch.pressed != null && (touch.delta.sqrMagnitude != 0f || touch.current != touch.last))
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

        if (unpressed)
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
    }

    // Engine messages

    void Awake()
    {
        s_LastScreenWidth = Screen.width;
        s_LastScreenHeight = Screen.height;
        int platform = (int)Application.platform;
        if (platform == 8)
        {
            useTouch = true;
            useKeyboard = false;
            useController = false;
        }
        else if (platform == 11 || platform == 21 || platform == 22)
        {
            useTouch = true;
        }
        else if (platform == 9 || platform == 10)
        {
            useMouse = false;
            useTouch = false;
            useKeyboard = false;
            useController = true;
        }
        Vector3 mousePos = Input.mousePosition;
        Vector2 pos = new Vector2(mousePos.x, mousePos.y);
        s_Mouse[0].pos = pos;
        for (int i = 1; i < 3; ++i)
        {
            s_Mouse[i].pos = pos;
            s_Mouse[i].lastPos = pos;
        }
        lastTouchPosition = pos;
    }

    void OnEnable()
    {
        list.Add(this);
        list.Sort(s_CompareByDepth);
    }

    void OnDisable()
    {
        list.Remove(this);
        if (s_PendingOwner == this)
        {
            s_SelectionPending = false;
            s_PendingObject = null;
            s_PendingOwner = null;
        }
    }

    void Start()
    {
        Camera cam = GetCachedCamera();
        if (eventType != 0 && cam != null && cam.transparencySortMode != TransparencySortMode.Orthographic)
            cam.transparencySortMode = TransparencySortMode.Orthographic;
        if (Application.isPlaying)
        {
            if (fallThrough == null)
            {
                UIScreenRoot root = UITools.FindComponentUpwards<UIScreenRoot>(gameObject);
                if (root != null)
                    fallThrough = root.gameObject;
                else if (transform.parent != null)
                    fallThrough = transform.parent.gameObject;
                else
                    fallThrough = gameObject;
            }
            if (cam != null)
                cam.eventMask = 0;
        }
    }

    void Update()
    {
        if (!IsEventHandler(this))
            return;
        currentEventCamera = this;
        if (useTouch)
            UpdateTouches();
        else if (useMouse)
            UpdateMouse();
        if (onCustomInput != null)
            onCustomInput();

        if (useMouse && s_SelectedObject != null)
        {
            if (cancelKey0 != KeyCode.None && GetKeyDown(cancelKey0))
            {
                currentScheme = ControllerScheme;
                currentKey = cancelKey0;
                Select(null);
            }
            else if (cancelKey1 != KeyCode.None && GetKeyDown(cancelKey1))
            {
                currentScheme = ControllerScheme;
                currentKey = cancelKey1;
                Select(null);
            }
        }
        if (s_SelectedObject == null)
            inputHasFocus = false;
        if (s_SelectedObject != null)
            UpdateSelectionKeys();

        if (useMouse && s_MouseHovered != null)
        {
            float scroll = !string.IsNullOrEmpty(scrollAxisName) ? GetAxis(scrollAxisName) : 0f;
            if (scroll != 0f)
            {
                if (onScroll != null)
                    onScroll(s_MouseHovered, scroll);
                Notify(s_MouseHovered, ScrollMessage, scroll);
            }
            if (showTooltips && m_TooltipTime != 0f &&
                (m_TooltipTime < UIRealClock.GetTime() || GetKey(KeyCode.LeftShift) || GetKey(KeyCode.RightShift)))
            {
                m_Tooltip = s_MouseHovered;
                SetTooltipVisible(true);
            }
        }
        currentEventCamera = null;
    }

    void LateUpdate()
    {
        if (!IsEventHandler(this))
            return;
        int width = Screen.width;
        int height = Screen.height;
        if (width != s_LastScreenWidth || height != s_LastScreenHeight)
        {
            s_LastScreenWidth = width;
            s_LastScreenHeight = height;
            UIScreenRoot.BroadcastToRoots(UIKitTexts.ScreenSizeChanged);
            if (onScreenResize != null)
                onScreenResize();
        }
    }

    // Replaces the hovered object after a failed hit test.
    static void FallBackHovered()
    {
        hoveredObject = fallThrough;
        if (hoveredObject == null)
            hoveredObject = s_GenericEventHandler;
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

        bool isPressed = false;
        bool justPressed = false;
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

    // Keys and controller

    public static int GetKeyPairDirection(KeyCode up, KeyCode down)
    {
        if (GetKeyDown(up))
            return 1;
        if (GetKeyDown(down))
            return -1;
        return 0;
    }

    public static int GetKeyQuadDirection(KeyCode up0, KeyCode up1, KeyCode down0, KeyCode down1)
    {
        if (GetKeyDown(up0) || GetKeyDown(up1))
            return 1;
        if (GetKeyDown(down0) || GetKeyDown(down1))
            return -1;
        return 0;
    }

    public static int GetAxisDirection(string axis)
    {
        float time = UIRealClock.GetTime();
        if (s_NextAxisEvent < time && !string.IsNullOrEmpty(axis))
        {
            float value = GetAxis(axis);
            if (value > 0.75f)
            {
                s_NextAxisEvent = time + 0.25f;
                return 1;
            }
            if (value < -0.75f)
            {
                s_NextAxisEvent = time + 0.25f;
                return -1;
            }
        }
        return 0;
    }

    void SendKey(KeyCode key)
    {
        currentScheme = ControllerScheme;
        if (onKey != null)
            onKey(s_SelectedObject, key);
        Notify(s_SelectedObject, KeyMessage, key);
    }

    public void UpdateSelectionKeys()
    {
        currentTouchID = ControllerId;
        currentTouch = s_Controller;

        bool down = false;
        bool up = false;
        if (submitKey0 != KeyCode.None && GetKeyDown(submitKey0))
        {
            currentKey = submitKey0;
            down = true;
        }
        if (submitKey1 != KeyCode.None && GetKeyDown(submitKey1))
        {
            currentKey = submitKey1;
            down = true;
        }
        if (submitKey0 != KeyCode.None && GetKeyUp(submitKey0))
        {
            currentKey = submitKey0;
            up = true;
        }
        if (submitKey1 != KeyCode.None && GetKeyUp(submitKey1))
        {
            currentKey = submitKey1;
            up = true;
        }
        if (down || up)
        {
            currentScheme = ControllerScheme;
            currentTouch.last = currentTouch.current;
            currentTouch.current = s_SelectedObject;
            HandlePointer(down, up);
            currentTouch.last = null;
        }

        int vertical = 0;
        int horizontal = 0;
        if (useKeyboard)
        {
            if (inputHasFocus)
            {
                vertical += GetKeyPairDirection(KeyCode.UpArrow, KeyCode.DownArrow);
                horizontal += GetKeyPairDirection(KeyCode.RightArrow, KeyCode.LeftArrow);
            }
            else
            {
                vertical += GetKeyQuadDirection(KeyCode.W, KeyCode.UpArrow, KeyCode.S, KeyCode.DownArrow);
                horizontal += GetKeyQuadDirection(KeyCode.D, KeyCode.RightArrow, KeyCode.A, KeyCode.LeftArrow);
            }
        }
        if (useController)
        {
            if (!string.IsNullOrEmpty(verticalAxisName))
                vertical += GetAxisDirection(verticalAxisName);
            if (!string.IsNullOrEmpty(horizontalAxisName))
                horizontal += GetAxisDirection(horizontalAxisName);
        }
        if (vertical != 0)
            SendKey(vertical > 0 ? KeyCode.UpArrow : KeyCode.DownArrow);
        if (horizontal != 0)
            SendKey(horizontal > 0 ? KeyCode.RightArrow : KeyCode.LeftArrow);
        if (useKeyboard && GetKeyDown(KeyCode.Tab))
        {
            currentKey = KeyCode.Tab;
            SendKey(KeyCode.Tab);
        }
        if (cancelKey0 != KeyCode.None && GetKeyDown(cancelKey0))
        {
            currentKey = cancelKey0;
            SendKey(KeyCode.Escape);
        }
        if (cancelKey1 != KeyCode.None && GetKeyDown(cancelKey1))
        {
            currentKey = cancelKey1;
            SendKey(KeyCode.Escape);
        }
        currentTouch = null;
        currentKey = KeyCode.None;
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

    void OnApplicationPause(bool paused)
    {
        if (paused)
            ReleaseAllPointers();
    }
}
