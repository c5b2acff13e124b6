using System.Collections.Generic;
using VexelEngine;

// Follows the check toggle on its own object: the first list is enabled while the toggle is
// on, the second while it is off.
public class UIStateBehaviourSwitch : MonoBehaviour
{
    public List<Behaviour> enableWhenOn = new List<Behaviour>();
    public List<Behaviour> enableWhenOff = new List<Behaviour>();
    // Older stored form: one behaviour, with a flag that puts it in the second list.
    public Behaviour target;
    public bool inverse;

    void Awake()
    {
        if (target != null)
        {
            if (enableWhenOn.Count == 0 && enableWhenOff.Count == 0)
            {
                if (inverse)
                    enableWhenOff.Add(target);
                else
                    enableWhenOn.Add(target);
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
        if (!enabled || UICheckToggle.current == null)
            return;
        bool on = UICheckToggle.current.GetValue();
        foreach (Behaviour b in enableWhenOn)
            if (b != null)
                b.enabled = on;
        foreach (Behaviour b in enableWhenOff)
            if (b != null)
                b.enabled = !on;
    }
}
