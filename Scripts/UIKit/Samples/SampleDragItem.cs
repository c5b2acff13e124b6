using VexelEngine;

// A drag item that, dropped on a drop surface, leaves a copy of its prefab at the hit point
// and goes away; dropped anywhere else it behaves like any drag item.
public class SampleDragItem : UIDragItem
{
    public GameObject prefab;

    protected override void PlaceItem(GameObject surface)
    {
        SampleDropSurface dd = surface != null ? surface.GetComponent<SampleDropSurface>() : null;
        if (dd == null)
        {
            base.PlaceItem(surface);
            return;
        }
        GameObject child = UITools.AddChildFromPrefab(surface, prefab);
        if (child != null)
        {
            Transform t = child.transform;
            t.localScale = surface.transform.localScale;
            t.position = UICamera.lastWorldPosition;
            if (dd.alignToSurface)
                t.rotation = Quaternion.LookRotation(UICamera.lastHit.normal) * Quaternion.Euler(90f, 0f, 0f);
        }
        UITools.DestroyObject(gameObject);
    }
}
