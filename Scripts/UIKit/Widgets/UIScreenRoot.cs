using System.Collections.Generic;
using VexelEngine;

// The top of a UI hierarchy. It decides how many virtual pixels the screen is tall (the
// active height), scales its transform so that this height spans 2 world units (an
// orthographic camera of size 1), and answers how many virtual pixels one screen pixel is
// worth. The rects below find it through UIRectBase.GetScreenRoot. Enabled roots are
// registered, so that a message can reach every UI tree at once.
public class UIScreenRoot : MonoBehaviour
{
    public static readonly List<UIScreenRoot> list = new List<UIScreenRoot>();

    public Transform cachedTransform;
    // 0 flexible: the height follows the screen between the minimum and the maximum;
    // 1 constrained: it follows the designed size under the fit options; 2 behaves as 1.
    public int scalingStyle;
    public int manualWidth = 1280;
    public int manualHeight = 720;
    public int minimumHeight = 320;
    public int maximumHeight = 1536;
    public bool fitWidth;
    public bool fitHeight = true;
    public bool adjustByDPI;
    public bool shrinkPortraitUI;

    // Both fits 0, neither 1, width only 2, height only 3.
    public int GetFitMode()
    {
        if (fitWidth)
            return fitHeight ? 0 : 2;
        return fitHeight ? 3 : 1;
    }

    public int GetEffectiveScaling()
    {
        return scalingStyle == 2 ? 1 : scalingStyle;
    }

    // A screen below one pixel either way answers the manual height (constrained) or the
    // minimum height (flexible), instead of an aspect of zero or infinity.
    public int GetActiveHeight()
    {
        Vector2 screen = UITools.GetScreenSize();
        float w = screen.x, h = screen.y;
        bool degenerate = !(w >= 1f) || !(h >= 1f);
        if (GetEffectiveScaling() == 0)
        {
            if (degenerate)
                return minimumHeight;
            float aspect = w / h;
            if (h < minimumHeight)
            {
                h = minimumHeight;
                w = h * aspect;
            }
            else if (h > maximumHeight)
            {
                h = maximumHeight;
                w = h * aspect;
            }
            if (shrinkPortraitUI && w < h)
                h = h / aspect;
            int result = UIRounding.HalfToEven(h);
            if (adjustByDPI)
                result = UIMath.AdjustForDpi(result);
            return result;
        }
        int mode = GetFitMode();
        if (mode == 3 || degenerate)
            return manualHeight;
        float screenAspect = w / h;
        float designedAspect = (float)manualWidth / manualHeight;
        int byWidth = UIRounding.HalfToEven(manualWidth / screenAspect);
        if (mode == 2)
            return byWidth;
        if (mode == 0)
            return screenAspect < designedAspect ? byWidth : manualHeight;
        return designedAspect < screenAspect ? byWidth : manualHeight;
    }

    public float GetPixelSizeAdjustment()
    {
        Vector2 screen = UITools.GetScreenSize();
        if (!(screen.x >= 1f) || !(screen.y >= 1f))
            return 1f;
        int h = UIRounding.HalfToEven(screen.y);
        return h == -1 ? 1f : GetPixelSizeAdjustmentFor(h);
    }

    public float GetPixelSizeAdjustmentFor(int height)
    {
        height = System.Math.Max(2, height);
        if (GetEffectiveScaling() == 1)
            return (float)GetActiveHeight() / height;
        if (height < minimumHeight)
            return (float)minimumHeight / height;
        if (height > maximumHeight)
            return (float)maximumHeight / height;
        return 1f;
    }

    public static float GetPixelSizeAdjustmentOf(GameObject go)
    {
        UIScreenRoot root = go != null ? UITools.FindComponentUpwards<UIScreenRoot>(go) : null;
        return root != null ? root.GetPixelSizeAdjustment() : 1f;
    }

    public void UpdateScale()
    {
        if (cachedTransform == null)
            return;
        float h = GetActiveHeight();
        if (h <= 0f)
            return;
        float s = 2f / h;
        Vector3 ls = cachedTransform.localScale;
        if (Mathf.Abs(ls.x - s) > float.Epsilon || Mathf.Abs(ls.y - s) > float.Epsilon ||
            Mathf.Abs(ls.z - s) > float.Epsilon)
            cachedTransform.localScale = new Vector3(s, s, s);
    }

    protected virtual void Start()
    {
        UIOrthoCameraFit fit = GetComponentInChildren<UIOrthoCameraFit>();
        if (fit != null)
        {
            Debug.LogWarning(UIKitTexts.RootOrthoCameraFit, fit);
            fit.enabled = false;
            Camera cam = fit.GetComponent<Camera>();
            if (cam != null)
                cam.orthographicSize = 1f;
            return;
        }
        UpdateScale();
    }

    protected virtual void OnDisable()
    {
        list.Remove(this);
    }

    protected virtual void OnEnable()
    {
        list.Add(this);
    }

    protected virtual void Awake()
    {
        cachedTransform = transform;
    }

    // Sends the message to every object below every registered root; no receiver is required.
    public static void BroadcastToRoots(string methodName)
    {
        int count = list.Count;
        for (int i = 0; i < count && i < list.Count; ++i)
        {
            UIScreenRoot root = list[i];
            if (root != null)
                root.gameObject.BroadcastMessage(methodName, null, SendMessageOptions.DontRequireReceiver);
        }
    }
}
