using VexelEngine;

// Binds a slider to the kit-wide sound volume kept in the preferences; a stepped slider
// stores its stepped value.
public class UIVolumeControl : MonoBehaviour
{
    public UIFillBar bar;

    void Awake()
    {
        bar = GetComponent<UIFillBar>();
        if (bar == null)
            return;
        bar.SetValue(UITools.GetUiVolume());
        UICallbackEntry.AddToList(bar.onChange, OnVolumeChanged);
    }

    public void OnVolumeChanged()
    {
        UIFillBar changed = UIFillBar.current;
        if (changed != null)
            UITools.SetUiVolume(changed.GetValue());
    }
}
