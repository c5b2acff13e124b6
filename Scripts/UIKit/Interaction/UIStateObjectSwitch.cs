using System.Collections.Generic;
using VexelEngine;

// Follows the check toggle on its own object: the first list's trees are active while the
// toggle is on, the second's while it is off.
public class UIStateObjectSwitch : UIStateSwitchBase
{
    public List<GameObject> activateWhenOn = new List<GameObject>();
    public List<GameObject> activateWhenOff = new List<GameObject>();
    // Older stored form: one object, with a flag that puts it in the second list.
    public GameObject target;
    public bool inverse;

    void Awake()
    {
        target = FoldOldTarget(target, inverse, activateWhenOn, activateWhenOff);
        FollowToggle();
    }

    protected override void Apply(bool on)
    {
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
