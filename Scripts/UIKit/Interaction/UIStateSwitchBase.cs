using System.Collections.Generic;
using VexelEngine;

// The check-toggle switches' shared part: they follow the toggle on their own object, applying
// its value to what they switch while they are enabled.
public abstract class UIStateSwitchBase : MonoBehaviour
{
    // The older stored form's one target goes into the second list when inverse is set, else
    // into the first; it is dropped (null) when the lists already hold something.
    protected static T FoldOldTarget<T>(T target, bool inverse, List<T> whenOn, List<T> whenOff) where T : Object
    {
        if (target == null)
            return target;
        if (whenOn.Count != 0 || whenOff.Count != 0)
            return null;
        if (inverse)
            whenOff.Add(target);
        else
            whenOn.Add(target);
        return target;
    }

    protected void FollowToggle()
    {
        UICheckToggle toggle = GetComponent<UICheckToggle>();
        if (toggle != null)
            UICallbackEntry.AddToList(toggle.onChange, OnToggleChanged);
    }

    public void OnToggleChanged()
    {
        if (!enabled || UICheckToggle.current == null)
            return;
        Apply(UICheckToggle.current.GetValue());
    }

    protected abstract void Apply(bool on);
}
