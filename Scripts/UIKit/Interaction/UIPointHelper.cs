using VexelEngine;

// Centres the scroll area above on this item when the item is clicked: through the child
// navigator when there is one, else by springing the clipping panel itself.
public class UIPointHelper : MonoBehaviour
{
    protected virtual void OnUIClick()
    {
        UIChildNavigator navigator = UITools.FindComponentUpwards<UIChildNavigator>(gameObject);
        UIPanel panel = UITools.FindComponentUpwards<UIPanel>(gameObject);
        if (navigator != null)
        {
            if (navigator.enabled)
                navigator.CentreOn(transform);
            return;
        }
        if (panel == null || panel.clipping == PanelClipMode.NoClip)
            return;
        UIScrollArea area = panel.GetComponent<UIScrollArea>();
        if (area == null)
            return;
        Transform pt = panel.transform;
        Vector3 target = -pt.InverseTransformPoint(transform.position);
        if (!area.AllowsHorizontal())
            target.x = pt.localPosition.x;
        if (!area.AllowsVertical())
            target.y = pt.localPosition.y;
        UISpringMover.Begin(pt.gameObject, target, 6f);
    }
}
