using VexelEngine;

// Marks an object that the event camera's selection can reach with the arrow and tab keys:
// an explicit neighbour when one is set and active, else the nearest enabled focus object
// in the pressed direction, off-axis distance counting twice.
public class UIKeyFocus : MonoBehaviour
{
    const float kLargest = 3.4028235e38f;
    // Cosine of 45 degrees, rounded down: a candidate exactly 45 degrees off is accepted.
    const float kMinimumAlignment = 0.707f;

    // Every enabled focus object, in the order of enabling.
    public static BetterList<UIKeyFocus> list = new BetterList<UIKeyFocus>();

    public GameObject up;
    public GameObject down;
    public GameObject left;
    public GameObject right;
    public GameObject clickTarget;
    public UIKeyConstraint constraint = UIKeyConstraint.NoConstraint;
    public bool startSelected;

    protected virtual void OnUIClick()
    {
        if (UITools.IsBehaviourActive(this) && UITools.IsObjectActive(clickTarget))
            UICamera.Select(clickTarget);
    }

    protected virtual void OnUIKey(KeyCode key)
    {
        if (!UITools.IsBehaviourActive(this))
            return;
        GameObject chosen = null;
        switch ((int)key)
        {
        case 273:
            chosen = GetUp();
            break;
        case 274:
            chosen = GetDown();
            break;
        case 275:
            chosen = GetRight();
            break;
        case 276:
            chosen = GetLeft();
            break;
        case 9:
            if (Input.GetKey(KeyCode.LeftShift) || Input.GetKey(KeyCode.RightShift))
                chosen = FirstOf(GetLeft(), GetUp(), GetDown(), GetRight());
            else
                chosen = FirstOf(GetRight(), GetDown(), GetUp(), GetLeft());
            break;
        }
        if (chosen != null)
            UICamera.Select(chosen);
    }

    static GameObject FirstOf(GameObject a, GameObject b, GameObject c, GameObject d)
    {
        if (a != null)
            return a;
        if (b != null)
            return b;
        return c != null ? c : d;
    }

    protected virtual void OnDisable()
    {
        list.Remove(this);
    }

    protected virtual void OnEnable()
    {
        list.Add(this);
        if (!startSelected)
            return;
        GameObject selected = UICamera.GetSelectedObject();
        if (selected == null || !UITools.IsObjectActive(selected))
        {
            UICamera.currentScheme = UICamera.ControllerScheme;
            UICamera.Select(gameObject);
        }
    }

    public GameObject GetLeft()
    {
        return Neighbour(left, constraint == UIKeyConstraint.VerticalOnly, new Vector3(-1f, 0f, 0f), true);
    }

    public GameObject GetRight()
    {
        return Neighbour(right, constraint == UIKeyConstraint.VerticalOnly, new Vector3(1f, 0f, 0f), true);
    }

    public GameObject GetUp()
    {
        return Neighbour(up, constraint == UIKeyConstraint.HorizontalOnly, new Vector3(0f, 1f, 0f), false);
    }

    public GameObject GetDown()
    {
        return Neighbour(down, constraint == UIKeyConstraint.HorizontalOnly, new Vector3(0f, -1f, 0f), false);
    }

    GameObject Neighbour(GameObject link, bool forbidden, Vector3 direction, bool horizontal)
    {
        if (UITools.IsObjectActive(link))
            return link;
        if (forbidden || constraint == UIKeyConstraint.ExplicitOnly)
            return null;
        return FindNearest(direction, horizontal);
    }

    // The focus object nearest along the direction (given in this object's space), within 45
    // degrees of it; a later one in the list wins a tie. None when there is none.
    public GameObject FindNearest(Vector3 direction, bool horizontal)
    {
        Transform t = transform;
        direction = t.TransformDirection(direction);
        Vector3 centre = GetCentre(gameObject);
        float best = kLargest;
        GameObject result = null;
        for (int i = 0; i < list.count; ++i)
        {
            UIKeyFocus k = list.items[i];
            if (k == this || k == null)
                continue;
            UIPushButton button = k.GetComponent<UIPushButton>();
            if (button != null && !button.GetIsEnabled())
                continue;
            Vector3 v = GetCentre(k.gameObject) - centre;
            if (v.sqrMagnitude == 0f || Vector3.Dot(direction, v.normalized) < kMinimumAlignment)
                continue;
            v = t.InverseTransformDirection(v);
            if (horizontal)
                v.y *= 2f;
            else
                v.x *= 2f;
            float m = v.sqrMagnitude;
            if (m <= best)
            {
                best = m;
                result = k.gameObject;
            }
        }
        return result;
    }

    // A widget's centre, else the object's world position.
    public static Vector3 GetCentre(GameObject go)
    {
        UIWidget widget = go.GetComponent<UIWidget>();
        if (widget != null)
        {
            Vector3[] corners = widget.GetWorldCorners();
            return (corners[0] + corners[2]) * 0.5f;
        }
        return go.transform.position;
    }
}
