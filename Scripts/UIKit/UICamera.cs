using System.Collections;
using System.Collections.Generic;
using VexelEngine;

// Makes a camera an event camera: touches, the mouse, keys and a controller reach the widgets
// it renders as UI event messages. Every enabled event camera is in the class's list, highest
// camera depth first; only the first active one processes input, the others take part in hit
// tests. The class-wide state below is what handlers read while a message is delivered.
public partial class UICamera : MonoBehaviour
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

    void OnApplicationPause(bool paused)
    {
        if (paused)
            ReleaseAllPointers();
    }
}
