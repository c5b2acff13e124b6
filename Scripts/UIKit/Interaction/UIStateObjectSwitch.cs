using System.Collections.Generic;
using VexelEngine;

// Follows the check toggle on its own object: the first list's trees are active while the
// toggle is on, the second's while it is off.
public class UIStateObjectSwitch : MonoBehaviour
{
    public List<GameObject> activateWhenOn = new List<GameObject>();
    public List<GameObject> activateWhenOff = new List<GameObject>();
    // Older stored form: one object, with a flag that puts it in the second list.
    public GameObject target;
    public bool inverse;

    void Awake()
    {
        if (target != null)
        {
            if (activateWhenOn.Count == 0 && activateWhenOff.Count == 0)
            {
                if (inverse)
                    activateWhenOff.Add(target);
                else
                    activateWhenOn.Add(target);
            }
            else
                target = null;
        }
        UICheckToggle toggle = GetComponent<UICheckToggle>();
        if (toggle != null)
            UICallbackEntry.AddToList(toggle.onChange, OnToggleChanged);
    }

    public void OnToggleChanged()
    {
        if (UICheckToggle.current == null)
            return;
        bool on = UICheckToggle.current.GetValue();
        if (!enabled)
            return;
        foreach (GameObject go in activateWhenOn)
            SetObjectActive(go, on);
        foreach (GameObject go in activateWhenOff)
            SetObjectActive(go, !on);
    }

    public void SetObjectActive(GameObject go, bool active)
    {
        if (go != null)
            UITools.SetActiveTree(go, active);
    }
}
