using VexelEngine;

// Sits on the parent of a scroll area's items and springs the area so that the child nearest
// to the view's centre lands in its middle after a drag, optionally paging to the neighbour
// after a fast swipe. Declared with its settings and operations; the centring itself comes
// later, until then every operation does nothing.
public class UIChildNavigator : MonoBehaviour
{
    public delegate void CentringFinished();
    public delegate void CentredListener(GameObject centred);

    public CentringFinished onCentringFinished;
    public CentredListener onCentred;
    public UIScrollArea scrollArea;
    public GameObject centredObject;
    public float springStrength = 8f;
    // Drag distance in pointer units past which a swipe pages; 0 turns paging off.
    public float pagingThreshold = 0f;

    protected virtual void Start() { }

    protected virtual void OnEnable() { }

    protected virtual void OnDisable() { }

    // Settings were edited: the paging threshold is kept non-negative.
    public void Validate() { pagingThreshold = Mathf.Abs(pagingThreshold); }

    public void OnDragFinished() { }

    public void Recenter() { }

    public void CentreOn(Transform target) { }

    public void CentreOnAt(Transform target, Vector3 worldPoint) { }

    public GameObject GetCentredObject() { return centredObject; }
}
