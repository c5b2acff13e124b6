using VexelEngine;

// A surface dragged items may be dropped on: it names the transform they are re-parented
// under, its own when none is set.
public class UIDragHandleBase : MonoBehaviour
{
    public Transform target;

    protected virtual void Start()
    {
        if (target == null)
            target = transform;
    }
}
