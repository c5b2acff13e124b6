using VexelEngine;

// Sizes the widget of its object around the widgets under a target, with margins.
public class SampleFitToContent : MonoBehaviour
{
    public Transform target;
    public int left;
    public int right;
    public int bottom;
    public int top;

    bool m_Started;

    void Start()
    {
        m_Started = true;
        Execute();
    }

    void OnEnable()
    {
        if (m_Started)
            Execute();
    }

    public void Execute()
    {
        Transform own = transform;
        if (target == own)
        {
            Debug.LogError(UIKitTexts.SampleFitNeedsOtherTarget, this);
            return;
        }
        // A target that holds the frame would count the frame itself and grow it every run.
        if (target != null && UITools.IsDescendantOf(target, own))
        {
            Debug.LogError(UIKitTexts.SampleFitTargetContainsFrame, this);
            return;
        }
        Bounds b = target != null && own.parent != null
                       ? UIMath.ComputeWidgetBounds(own.parent, target, false)
                       : (target != null ? WorldBounds() : new Bounds(Vector3.zero, Vector3.zero));
        float x0 = b.min.x + left;
        float y0 = b.min.y + bottom;
        float x1 = b.max.x + right;
        float y1 = b.max.y + top;
        UIWidget w = GetComponent<UIWidget>();
        if (w != null)
            w.PlaceRect(x0, y0, x1 - x0, y1 - y0);
        gameObject.BroadcastMessage(UIKitTexts.SampleFitDoneMessage, SendMessageOptions.DontRequireReceiver);
    }

    // Without a parent, the space of the own parent is the world.
    Bounds WorldBounds()
    {
        GameObject origin = new GameObject();
        Bounds b = UIMath.ComputeWidgetBounds(origin.transform, target, false);
        Object.DestroyImmediate(origin);
        return b;
    }
}
