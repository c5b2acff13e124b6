using System.Collections.Generic;
using VexelEngine;

// Follows the check toggle on its own object: the first list is enabled while the toggle is
// on, the second while it is off.
public class UIStateBehaviourSwitch : UIStateSwitchBase
{
    public List<Behaviour> enableWhenOn = new List<Behaviour>();
    public List<Behaviour> enableWhenOff = new List<Behaviour>();
    // Older stored form: one behaviour, with a flag that puts it in the second list.
    public Behaviour target;
    public bool inverse;

    void Awake()
    {
        target = FoldOldTarget(target, inverse, enableWhenOn, enableWhenOff);
        FollowToggle();
    }

    protected override void Apply(bool on)
    {
        foreach (Behaviour b in enableWhenOn)
            if (b != null)
                b.enabled = on;
        foreach (Behaviour b in enableWhenOff)
            if (b != null)
                b.enabled = !on;
    }
}
