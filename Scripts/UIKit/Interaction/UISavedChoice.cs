using VexelEngine;

// Keeps a control's state in the player preferences across runs: a drop-down list's value (a
// string), a check toggle's state (1 or 0), or, with neither on the object, the name of the
// child toggle that is on (a string).
public class UISavedChoice : MonoBehaviour
{
    // Objects of one name without a key share the preference.
    public const string KeyPrefix = "UIKit.Choice.";

    public string key;
    public UIDropDownList list;
    public UICheckToggle toggle;

    public string GetKey()
    {
        return string.IsNullOrEmpty(key) ? KeyPrefix + gameObject.name : key;
    }

    void Awake()
    {
        list = GetComponent<UIDropDownList>();
        toggle = GetComponent<UICheckToggle>();
    }

    void OnEnable()
    {
        if (list != null)
            UICallbackEntry.AddToList(list.onChange, SaveSelection);
        if (toggle != null)
            UICallbackEntry.AddToList(toggle.onChange, SaveState);
        if (list != null)
        {
            string stored = PlayerPrefs.GetString(GetKey());
            if (!string.IsNullOrEmpty(stored))
                list.SetValue(stored);
        }
        else if (toggle != null)
        {
            toggle.SetValue(PlayerPrefs.GetInt(GetKey(), 1) != 0);
        }
        else
        {
            // With nothing stored the toggles keep their states; switching them all off would
            // lose the scene's starting choice.
            string stored = PlayerPrefs.GetString(GetKey());
            if (string.IsNullOrEmpty(stored))
                return;
            UICheckToggle[] toggles = GetComponentsInChildren<UICheckToggle>(true);
            for (int i = 0; i < toggles.Length; ++i)
                toggles[i].SetValue(toggles[i].gameObject.name == stored);
        }
    }

    void OnDisable()
    {
        if (toggle != null)
            UICallbackEntry.RemoveFromList(toggle.onChange, SaveState);
        if (list != null)
            UICallbackEntry.RemoveFromList(list.onChange, SaveSelection);
        if (list != null || toggle != null)
            return;
        UICheckToggle[] toggles = GetComponentsInChildren<UICheckToggle>(true);
        for (int i = 0; i < toggles.Length; ++i)
        {
            if (toggles[i].GetValue())
            {
                PlayerPrefs.SetString(GetKey(), toggles[i].gameObject.name);
                return;
            }
        }
    }

    public void SaveSelection()
    {
        UIDropDownList changed = UIDropDownList.current;
        if (changed != null)
            PlayerPrefs.SetString(GetKey(), changed.value ?? "");
    }

    public void SaveState()
    {
        UICheckToggle changed = UICheckToggle.current;
        if (changed != null)
            PlayerPrefs.SetInt(GetKey(), changed.GetValue() ? 1 : 0);
    }
}
