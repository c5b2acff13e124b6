using System;
using System.IO;
using System.Reflection;
using VexelEngine;
using Object = VexelEngine.Object;
using Random = VexelEngine.Random;

// The kit's stateless object tools: switching object trees on so that their widgets find
// their panels, live tests, children and components, destruction, layers and the camera of a
// layer, messages and named calls, pixel snapping, and the depth rules that order widgets and
// panels (a widget counts as its depth plus 1000 times its panel's depth); and what touches
// the engine's cameras, colliders, audio and platform: camera sides and corners, widget
// trigger colliders, the interface's sound player, the screen size, data files and the
// clipboard. Every presence test is the engine's, for which a destroyed object is null. Main
// thread.
public static partial class UITools
{
    static bool uiVolumeLoaded;
    static float uiVolume = 1f;
    static AudioListener cachedListener;
    // The result of every camera sides or corners call, overwritten by the next one.
    static readonly Vector3[] cameraPoints = new Vector3[4];

    // Viewport positions of the sides (left, top, right, bottom) and of the corners
    // (lower-left, upper-left, upper-right, lower-right).
    static readonly Vector2[] kSidePoints = {
        new Vector2(0f, 0.5f), new Vector2(0.5f, 1f), new Vector2(1f, 0.5f), new Vector2(0.5f, 0f)};
    static readonly Vector2[] kCornerPoints = {
        new Vector2(0f, 0f), new Vector2(0f, 1f), new Vector2(1f, 1f), new Vector2(1f, 0f)};

    // ---- Activation and live tests ----

    public static void SetActiveTree(GameObject go, bool state)
    {
        SetActiveTreeEx(go, state, true);
    }

    // Switching on also lets every widget of the tree that lacks a panel find one.
    public static void SetActiveTreeEx(GameObject go, bool state, bool compatibility)
    {
        if (go == null)
            return;
        Transform t = go.transform;
        if (state)
        {
            ActivateBranchEx(t, compatibility);
            EnsurePanelsInTree(t);
        }
        else
        {
            DeactivateBranch(t);
        }
    }

    public static void ActivateBranch(Transform t)
    {
        ActivateBranchEx(t, false);
    }

    // Switches the object on; in compatibility mode, a branch whose children are all off is
    // switched on level by level down to the first level where some child is already on.
    public static void ActivateBranchEx(Transform t, bool compatibility)
    {
        t.gameObject.SetActive(true);
        if (!compatibility)
            return;
        int children = t.childCount;
        for (int i = 0; i < children; ++i)
            if (t.GetChild(i).gameObject.activeSelf)
                return;
        for (int i = 0; i < children; ++i)
            ActivateBranchEx(t.GetChild(i), true);
    }

    // The object alone; its children keep their own flags.
    public static void DeactivateBranch(Transform t)
    {
        t.gameObject.SetActive(false);
    }

    public static void EnsurePanelsInTree(Transform t)
    {
        UIWidget widget = t.GetComponent<UIWidget>();
        if (widget != null)
            widget.EnsurePanel();
        int children = t.childCount;
        for (int i = 0; i < children; ++i)
            EnsurePanelsInTree(t.GetChild(i));
    }

    public static void SetChildrenActive(GameObject go, bool state)
    {
        Transform t = go.transform;
        for (int i = 0; i < t.childCount; ++i)
        {
            if (state)
                ActivateBranch(t.GetChild(i));
            else
                DeactivateBranch(t.GetChild(i));
        }
    }

    public static void SetObjectActive(GameObject go, bool state)
    {
        go.SetActive(state);
    }

    public static bool IsObjectActive(GameObject go)
    {
        return go != null && go.activeInHierarchy;
    }

    public static bool IsBehaviourActive(Behaviour behaviour)
    {
        return behaviour != null && behaviour.enabled && behaviour.gameObject.activeInHierarchy;
    }

    public static bool IsBehaviourRunning(Behaviour behaviour)
    {
        return IsBehaviourActive(behaviour);
    }

    // ---- Children, components and the hierarchy ----

    public static GameObject AddEmptyChild(GameObject parent)
    {
        return AddEmptyChildEx(parent, true);
    }

    // A new unnamed object; under a parent, placed at its origin with its layer.
    public static GameObject AddEmptyChildEx(GameObject parent, bool unused)
    {
        GameObject go = new GameObject();
        if (parent != null)
            AttachToParent(go, parent);
        return go;
    }

    // A copy of the prefab under the parent; null when the copy is no game object. A null
    // prefab raises the engine's argument exception.
    public static GameObject AddChildFromPrefab(GameObject parent, GameObject prefab)
    {
        GameObject go = Object.Instantiate(prefab) as GameObject;
        if (go != null && parent != null)
            AttachToParent(go, parent);
        return go;
    }

    static void AttachToParent(GameObject go, GameObject parent)
    {
        Transform t = go.transform;
        t.parent = parent.transform;
        t.localPosition = Vector3.zero;
        t.localRotation = Quaternion.identity;
        t.localScale = Vector3.one;
        go.layer = parent.layer;
    }

    public static T AddComponentChild<T>(GameObject parent) where T : Component
    {
        return AddComponentChildEx<T>(parent, true);
    }

    // A new child named after the type, carrying a new component of it.
    public static T AddComponentChildEx<T>(GameObject parent, bool unused) where T : Component
    {
        GameObject go = AddEmptyChildEx(parent, unused);
        go.name = GetTypeLabel<T>();
        return go.AddComponent<T>();
    }

    public static T GetOrAddComponent<T>(GameObject go) where T : Component
    {
        T component = go.GetComponent<T>();
        if (component == null)
            component = go.AddComponent<T>();
        return component;
    }

    // How far a replacement chain is followed before it counts as looped.
    public const int MaxChainHops = 32;

    // Whether following next() from start reaches target (start itself included). A chain
    // longer than MaxChainHops is taken for a loop in stored data: logged, and answered true so
    // that the caller refuses to lengthen it.
    public static bool ChainReaches<T>(T start, System.Func<T, T> next, T target, GameObject owner) where T : Object
    {
        T current = start;
        for (int hops = 0; current != null; ++hops)
        {
            if (current == target)
                return true;
            if (hops == MaxChainHops)
            {
                Debug.LogError(UIKitTexts.ReplacementChainTooLong + GetObjectPath(owner));
                return true;
            }
            current = next(current);
        }
        return false;
    }

    // The loaded objects of the type.
    public static T[] FindAllOfType<T>() where T : Object
    {
        return Object.FindObjectsOfType(typeof(T)) as T[];
    }

    // The object's own component, else the nearest ancestor's; inactive objects included.
    public static T FindComponentUpwards<T>(GameObject go) where T : Component
    {
        if (go == null)
            return null;
        T component = go.GetComponent<T>();
        for (Transform t = go.transform.parent; component == null && t != null; t = t.parent)
            component = t.gameObject.GetComponent<T>();
        return component;
    }

    // The same through the engine's lookup, which searches only objects active in the
    // hierarchy.
    public static T FindComponentUpwardsFrom<T>(Transform t) where T : Component
    {
        if (t == null)
            return null;
        return t.GetComponentInParent<T>();
    }

    public static GameObject GetTopObject(GameObject go)
    {
        Transform t = go.transform;
        for (Transform parent = t.parent; parent != null; parent = t.parent)
            t = parent;
        return t.gameObject;
    }

    // True also when both are the same transform.
    public static bool IsDescendantOf(Transform parent, Transform child)
    {
        if (parent == null || child == null)
            return false;
        for (Transform t = child; t != null; t = t.parent)
            if (t == parent)
                return true;
        return false;
    }

    // The names from the topmost ancestor down to the object.
    public static string GetObjectPath(GameObject go)
    {
        if (go == null)
            return string.Empty;
        string path = go.name;
        for (Transform t = go.transform.parent; t != null; t = t.parent)
            path = t.name + UIKitTexts.ObjectPathSeparator + path;
        return path;
    }

    // The type's full name without the kit's class prefix, or else without the engine's
    // namespace.
    public static string GetTypeLabel<T>()
    {
        return TypeLabel(typeof(T).ToString());
    }

    public static string GetObjectTypeLabel(object obj)
    {
        return obj == null ? UIKitTexts.NullObjectLabel : TypeLabel(obj.GetType().ToString());
    }

    static string TypeLabel(string typeName)
    {
        if (typeName.StartsWith(UIKitTexts.ClassPrefix, StringComparison.Ordinal))
            return typeName.Substring(UIKitTexts.ClassPrefix.Length);
        if (typeName.StartsWith(UIKitTexts.EngineNamespacePrefix, StringComparison.Ordinal))
            return typeName.Substring(UIKitTexts.EngineNamespacePrefix.Length);
        return typeName;
    }

    // "Type/Method", the type named after its last '/' (nested types).
    public static string DescribeMethod(object obj, string methodName)
    {
        if (obj == null)
            return UIKitTexts.NullMethodTarget;
        string typeName = obj.GetType().ToString();
        int slash = typeName.LastIndexOf('/');
        if (slash > 0)
            typeName = typeName.Substring(slash + 1);
        if (string.IsNullOrEmpty(methodName))
            return typeName;
        return typeName + UIKitTexts.FilePathSeparator + methodName;
    }

    // ---- Destruction ----

    // While playing, a game object leaves its parent's children at once and is destroyed at
    // the end of the frame; otherwise the object is destroyed now.
    public static void DestroyObject(Object obj)
    {
        if (obj == null)
            return;
        if (Application.isPlaying)
        {
            GameObject go = obj as GameObject;
            if (go != null)
                go.transform.parent = null;
            Object.Destroy(obj);
        }
        else
        {
            Object.DestroyImmediate(obj);
        }
    }

    public static void DestroyNow(Object obj)
    {
        if (obj == null)
            return;
        if (Application.isEditor)
            Object.DestroyImmediate(obj);
        else
            Object.Destroy(obj);
    }

    // ---- Layers ----

    // Every descendant takes the layer; the transform's own object keeps its own.
    public static void SetLayerRecursive(Transform t, int layer)
    {
        for (int i = 0; i < t.childCount; ++i)
        {
            Transform child = t.GetChild(i);
            child.gameObject.layer = layer;
            SetLayerRecursive(child, layer);
        }
    }

    public static void SetLayerTree(GameObject go, int layer)
    {
        go.layer = layer;
        Transform t = go.transform;
        for (int i = 0; i < t.childCount; ++i)
            SetLayerTree(t.GetChild(i).gameObject, layer);
    }

    // The camera that draws the layer: the first event camera whose camera renders it,
    // enabled or not; else the main camera when it renders it; else the first enabled camera
    // that does. Through an event camera, it allocates nothing.
    public static Camera FindCameraForLayer(int layer)
    {
        int mask = 1 << (layer & 31);
        BetterList<UICamera> eventCameras = UICamera.list;
        for (int i = 0; i < eventCameras.count; ++i)
        {
            Camera eventCamera = eventCameras.items[i].GetCachedCamera();
            if (eventCamera != null && (eventCamera.cullingMask & mask) != 0)
                return eventCamera;
        }
        Camera main = Camera.main;
        if (main != null && (main.cullingMask & mask) != 0)
            return main;
        Camera[] cameras = new Camera[Camera.allCamerasCount];
        int count = Camera.GetAllCameras(cameras);
        for (int i = 0; i < count; ++i)
        {
            Camera cam = cameras[i];
            if (cam != null && cam.enabled && (cam.cullingMask & mask) != 0)
                return cam;
        }
        return null;
    }

    // ---- Messages and named calls ----

    public static void SendToAllObjects(string methodName)
    {
        SendToAllObjectsWith(methodName, null);
    }

    // Every loaded game object, no receiver required; one that an earlier receiver destroyed
    // is skipped.
    public static void SendToAllObjectsWith(string methodName, object argument)
    {
        GameObject[] objects = FindAllOfType<GameObject>();
        if (objects == null)
            return;
        for (int i = 0; i < objects.Length; ++i)
        {
            GameObject go = objects[i];
            if (go != null)
                go.SendMessage(methodName, argument, SendMessageOptions.DontRequireReceiver);
        }
    }

    // Calls the method of that name, public or not, without arguments on each component of
    // the type on the object; components without it are skipped. The method's exception
    // reaches the caller inside the runtime's invocation exception.
    public static void InvokeByName<T>(GameObject go, string methodName) where T : Component
    {
        const BindingFlags kInstanceMembers = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic;
        T[] components = go.GetComponents<T>();
        for (int i = 0; i < components.Length; ++i)
        {
            MethodInfo method = components[i].GetType().GetMethod(methodName, kInstanceMembers);
            if (method != null)
                method.Invoke(components[i], null);
        }
    }

    public static void InvokeByNameInTree<T>(GameObject go, string methodName) where T : Component
    {
        InvokeByName<T>(go, methodName);
        Transform t = go.transform;
        for (int i = 0; i < t.childCount; ++i)
            InvokeByNameInTree<T>(t.GetChild(i).gameObject, methodName);
    }

    // ---- Pixel snapping and rect refresh ----

    // Each component to the nearest whole number, halves to the even neighbour.
    public static Vector3 RoundVector(Vector3 v)
    {
        return new Vector3(Mathf.Round(v.x), Mathf.Round(v.y), Mathf.Round(v.z));
    }

    // Widgets snap themselves; other objects get whole local positions and scales, but for
    // the screen anchors and stretchers, which place and size their objects themselves.
    public static void SnapTreeToPixels(Transform t)
    {
        UIWidget widget = t.GetComponent<UIWidget>();
        if (widget != null)
            widget.SnapToPixels();
        if (t.GetComponent<UIScreenAnchor>() == null && t.GetComponent<UIStretchToScreen>() == null)
        {
            t.localPosition = RoundVector(t.localPosition);
            t.localScale = RoundVector(t.localScale);
        }
        int children = t.childCount;
        for (int i = 0; i < children; ++i)
            SnapTreeToPixels(t.GetChild(i));
    }

    public static void RefreshParentRects(GameObject go)
    {
        UIRectBase[] rects = go.GetComponentsInChildren<UIRectBase>();
        for (int i = 0; i < rects.Length; ++i)
            rects[i].RefreshParentRect();
    }

    // ---- Depth ----

    // One above the deepest widget on the object and its active descendants; 0 without any.
    public static int GetNextFreeDepth(GameObject go)
    {
        return GetNextFreeDepthEx(go, false);
    }

    // With skipColliderChildren, widgets on other objects that carry a collider (3D or 2D)
    // are left out.
    public static int GetNextFreeDepthEx(GameObject go, bool skipColliderChildren)
    {
        int deepest = -1;
        UIWidget[] widgets = go.GetComponentsInChildren<UIWidget>();
        for (int i = 0; i < widgets.Length; ++i)
        {
            UIWidget widget = widgets[i];
            if (skipColliderChildren && widget.gameObject != go &&
                (widget.collider != null || widget.GetComponent<Collider2D>() != null))
                continue;
            deepest = Mathf.Max(deepest, widget.depth);
        }
        return deepest + 1;
    }

    // The object's own widget's hit depth; else the smallest of the enabled widgets on its
    // active descendants (the largest int when every one is disabled, 0 without any).
    public static int GetHitDepth(GameObject go)
    {
        UIWidget own = go.GetComponent<UIWidget>();
        if (own != null)
            return own.GetHitDepth();
        UIWidget[] widgets = go.GetComponentsInChildren<UIWidget>();
        if (widgets.Length == 0)
            return 0;
        int depth = int.MaxValue;
        for (int i = 0; i < widgets.Length; ++i)
            if (widgets[i].enabled)
                depth = Mathf.Min(depth, widgets[i].GetHitDepth());
        return depth;
    }

    // An object carrying a panel shifts every panel below it, inactive ones included (1); an
    // object inside a panel shifts that panel's widgets below it (2); anything else nothing
    // (0).
    public static int ShiftDepth(GameObject go, int amount)
    {
        if (go == null)
            return 0;
        if (go.GetComponent<UIPanel>() != null)
        {
            UIPanel[] panels = go.GetComponentsInChildren<UIPanel>(true);
            for (int i = 0; i < panels.Length; ++i)
                panels[i].SetPanelDepth(panels[i].depth + amount);
            return 1;
        }
        UIPanel panel = FindComponentUpwards<UIPanel>(go);
        if (panel == null)
            return 0;
        UIWidget[] widgets = go.GetComponentsInChildren<UIWidget>(true);
        for (int i = 0; i < widgets.Length; ++i)
            if (widgets[i].panel == panel)
                widgets[i].SetDepth(widgets[i].depth + amount);
        return 2;
    }

    public static void RaiseToFront(GameObject go)
    {
        CompactAfterShift(ShiftDepth(go, 1000));
    }

    public static void LowerToBack(GameObject go)
    {
        CompactAfterShift(ShiftDepth(go, -1000));
    }

    static void CompactAfterShift(int shifted)
    {
        if (shifted == 1)
            CompactPanelDepths();
        else if (shifted == 2)
            CompactWidgetDepths();
    }

    public static void CompactAllDepths()
    {
        CompactWidgetDepths();
        CompactPanelDepths();
    }

    public static void CompactWidgetDepths()
    {
        CompactWidgetDepthList(FindAllOfType<UIWidget>());
    }

    public static void CompactWidgetDepthsUnder(GameObject go)
    {
        CompactWidgetDepthList(go.GetComponentsInChildren<UIWidget>());
    }

    // In the widgets' order, the distinct depths become 0, 1, 2, ...; equal ones stay equal.
    public static void CompactWidgetDepthList(UIWidget[] widgets)
    {
        if (widgets == null || widgets.Length <= 0)
            return;
        Array.Sort(widgets, UIWidget.CompareByPanelThenDepth);
        int current = widgets[0].depth;
        int next = 0;
        for (int i = 0; i < widgets.Length; ++i)
        {
            int depth = widgets[i].depth;
            if (depth != current)
            {
                ++next;
                current = depth;
            }
            widgets[i].SetDepth(next);
        }
    }

    // In the panels' order, the distinct depths become 0, 1, 2, ...; equal ones stay equal.
    public static void CompactPanelDepths()
    {
        UIPanel[] panels = FindAllOfType<UIPanel>();
        if (panels == null || panels.Length < 1)
            return;
        Array.Sort(panels, UIPanel.ComparePanels);
        int previous = panels[0].depth;
        int next = 0;
        for (int i = 0; i < panels.Length; ++i)
        {
            int depth = panels[i].depth;
            if (depth != previous)
                ++next;
            panels[i].SetPanelDepth(next);
            previous = depth;
        }
    }

    // ---- Building UI in code ----

    public static UIPanel CreateUiRoot(bool advanced3D)
    {
        return CreateUiRootFor(null, advanced3D, -1);
    }

    public static UIPanel CreateUiRootOnLayer(bool advanced3D, int layer)
    {
        return CreateUiRootFor(null, advanced3D, layer);
    }

    // The panel under a UI root of the wanted kind, found (through t's ancestors, else by
    // layer) or built with its event camera; layer -1 takes the kit's layer. A root whose
    // event camera is of the other kind is passed over, and t is then left where it is. A
    // given t's top object goes under the panel, or gets a panel of its own when it already
    // holds that panel.
    public static UIPanel CreateUiRootFor(Transform t, bool advanced3D, int layer)
    {
        UIScreenRoot root = t != null ? FindComponentUpwards<UIScreenRoot>(t.gameObject) : null;
        if (root == null && UIScreenRoot.list.Count > 0)
        {
            for (int i = 0; i < UIScreenRoot.list.Count; ++i)
            {
                UIScreenRoot candidate = UIScreenRoot.list[i];
                if (candidate != null && candidate.gameObject.layer == layer)
                {
                    root = candidate;
                    break;
                }
            }
        }
        if (root != null)
        {
            UICamera eventCamera = root.GetComponentInChildren<UICamera>();
            Camera eventCam = eventCamera != null ? eventCamera.GetComponent<Camera>() : null;
            if (eventCam != null && eventCam.orthographic == advanced3D)
            {
                root = null;
                t = null;
            }
        }
        // Whether the root's layer is one of the 32: when neither kit layer name exists the
        // root stays on layer 0, and the other cameras keep drawing the game's own layer 0.
        bool rootLayerValid = true;
        if (root == null)
        {
            GameObject go = AddEmptyChildEx(null, false);
            root = go.AddComponent<UIScreenRoot>();
            if (layer == -1)
            {
                layer = LayerMask.NameToLayer(UIKitTexts.ClassPrefix);
                if (layer == -1)
                    layer = LayerMask.NameToLayer(UIKitTexts.KitFallbackLayerName);
                rootLayerValid = layer != -1;
            }
            go.layer = layer;
            go.name = advanced3D ? UIKitTexts.Root3DName : UIKitTexts.Root2DName;
            root.scalingStyle = advanced3D ? 1 : 0;
        }
        GameObject rootObject = root.gameObject;
        UIPanel panel = rootObject.GetComponentInChildren<UIPanel>();
        if (panel == null)
            panel = AddRootCameraAndPanel(rootObject, advanced3D, rootLayerValid);
        if (t != null)
        {
            Transform top = t;
            while (top.parent != null)
                top = top.parent;
            Transform panelTransform = panel.transform;
            if (IsDescendantOf(top, panelTransform))
            {
                panel = top.gameObject.AddComponent<UIPanel>();
            }
            else
            {
                top.parent = panelTransform;
                top.localScale = Vector3.one;
                top.localPosition = Vector3.zero;
                SetLayerRecursive(panelTransform, panel.gameObject.layer);
            }
        }
        return panel;
    }

    // A new root's event camera, drawing only the root's layer above every other camera (which
    // stop drawing it when the layer is valid), with a listener when the scene has none, and
    // the root's panel.
    static UIPanel AddRootCameraAndPanel(GameObject rootObject, bool advanced3D, bool rootLayerValid)
    {
        int mask = 1 << rootObject.layer;
        Camera[] cameras = FindAllOfType<Camera>();
        bool cleared = false;
        float depth = -1f;
        for (int i = 0; cameras != null && i < cameras.Length; ++i)
        {
            Camera c = cameras[i];
            CameraClearFlags flags = c.clearFlags;
            if (flags == CameraClearFlags.SolidColor || flags == CameraClearFlags.Skybox)
                cleared = true;
            depth = Mathf.Max(depth, c.depth);
            if (rootLayerValid)
                c.cullingMask = c.cullingMask & ~mask;
        }
        Camera cam = AddComponentChildEx<Camera>(rootObject, false);
        cam.gameObject.AddComponent<UICamera>();
        cam.clearFlags = cleared ? CameraClearFlags.Depth : CameraClearFlags.SolidColor;
        cam.backgroundColor = new Color(0.5f, 0.5f, 0.5f, 1f);
        cam.cullingMask = mask;
        cam.depth = depth + 1f;
        if (advanced3D)
        {
            cam.nearClipPlane = 0.1f;
            cam.farClipPlane = 4f;
            cam.transform.localPosition = new Vector3(0f, 0f, -700f);
        }
        else
        {
            cam.orthographic = true;
            cam.orthographicSize = 1f;
            cam.nearClipPlane = -10f;
            cam.farClipPlane = 10f;
        }
        AudioListener[] listeners = FindAllOfType<AudioListener>();
        if (listeners == null || listeners.Length == 0)
            cam.gameObject.AddComponent<AudioListener>();
        return rootObject.AddComponent<UIPanel>();
    }

    // A new child widget of the type, named by its type label: 100 x 100 on the parent's
    // layer, above every widget already under the parent.
    public static T CreateWidget<T>(GameObject parent) where T : UIWidget
    {
        int depth = GetNextFreeDepth(parent);
        T widget = AddComponentChild<T>(parent);
        widget.SetWidth(100);
        widget.SetHeight(100);
        widget.SetDepth(depth);
        widget.gameObject.layer = parent.layer;
        return widget;
    }

    // A new child sprite of the atlas: nine-sliced when its record has a border, else
    // stretched. With no atlas it is stretched, and the atlas and name are still set.
    public static UIAtlasSprite CreateAtlasSprite(GameObject parent, UISpriteAtlas atlas, string spriteName)
    {
        UISpriteData record = atlas != null ? atlas.FindSprite(spriteName) : null;
        UIAtlasSprite sprite = CreateWidget<UIAtlasSprite>(parent);
        sprite.SetDrawMode(record != null && record.HasBorder() ? SpriteDrawMode.NineSlice : SpriteDrawMode.Stretched);
        sprite.SetAtlas(atlas);
        sprite.SetSpriteName(spriteName);
        return sprite;
    }

    // Widgets and panels of the tree start and update now, then the panels build their draw
    // calls: what was just built draws in this frame.
    public static void BuildDrawCallsNow(GameObject go)
    {
        InvokeByNameInTree<UIWidget>(go, "Start");
        InvokeByNameInTree<UIPanel>(go, "Start");
        InvokeByNameInTree<UIWidget>(go, "Update");
        InvokeByNameInTree<UIPanel>(go, "Update");
        InvokeByNameInTree<UIPanel>(go, "LateUpdate");
    }
}
