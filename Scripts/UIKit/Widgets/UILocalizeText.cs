using VexelEngine;

// Shows the localized string of a key on its object's widget: the text of a label (or the
// default text of the text input the label belongs to) or the sprite name of an atlas
// sprite. A label without a key uses its own text as the key, kept for later languages.
public class UILocalizeText : MonoBehaviour
{
    public string key;
    [System.NonSerialized] public bool started;

    protected void Start()
    {
        started = true;
        Refresh();
    }

    protected void OnEnable()
    {
        if (started)
            Refresh();
    }

    // The localization table's broadcast after a language change.
    protected void OnLocalize()
    {
        Refresh();
    }

    public void Refresh()
    {
        if (string.IsNullOrEmpty(key))
        {
            UITextLabel own = GetComponent<UITextLabel>();
            if (own != null)
                key = own.GetText();
        }
        if (!string.IsNullOrEmpty(key))
            ShowText(UILocalizationTable.Lookup(key));
    }

    public void ShowText(string localized)
    {
        if (string.IsNullOrEmpty(localized))
            return;
        UIWidget widget = GetComponent<UIWidget>();
        UITextLabel label = widget as UITextLabel;
        if (label != null)
        {
            UITextInput input = UITools.FindComponentUpwards<UITextInput>(label.gameObject);
            if (input != null && input.label == label)
                input.SetDefaultText(localized);
            else
                label.SetText(localized);
            return;
        }
        UIAtlasSprite sprite = widget as UIAtlasSprite;
        if (sprite != null)
        {
            UIPushButton button = UITools.FindComponentUpwards<UIPushButton>(sprite.gameObject);
            if (button != null && button.targetWidget != null && button.targetWidget.gameObject == sprite.gameObject)
                button.SetNormalSpriteName(localized);
            sprite.SetSpriteName(localized);
            sprite.SnapToPixels();
        }
    }
}
