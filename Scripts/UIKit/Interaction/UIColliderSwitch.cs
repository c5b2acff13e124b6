using VexelEngine;

// A light image button: swaps one atlas sprite's name between normal, hover, pressed and
// disabled names; its enabled state is its object's collider.
public class UIColliderSwitch : MonoBehaviour
{
    public UIAtlasSprite target;
    public string normalSprite;
    public string hoverSprite;
    public string pressedSprite;
    public string disabledSprite;
    public bool pixelSnap = true;

    public bool GetIsEnabled()
    {
        Collider col = GetComponent<Collider>();
        return col != null && col.enabled;
    }

    public void SetIsEnabled(bool value)
    {
        Collider col = GetComponent<Collider>();
        if (col == null || col.enabled == value)
            return;
        col.enabled = value;
        UpdateImage();
    }

    public bool isEnabled
    {
        get { return GetIsEnabled(); }
        set { SetIsEnabled(value); }
    }

    // Only a name the atlas holds is shown, so a missing name never blanks the sprite.
    public void SetSprite(string name)
    {
        if (target == null || string.IsNullOrEmpty(name) || target.GetAtlas() == null || target.GetAtlas().FindSprite(name) == null)
            return;
        target.SetSpriteName(name);
        if (pixelSnap)
            target.SnapToPixels();
    }

    public void UpdateImage()
    {
        if (target == null)
            return;
        if (GetIsEnabled())
            SetSprite(UICamera.IsHovered(gameObject) ? hoverSprite : normalSprite);
        else
            SetSprite(disabledSprite);
    }

    void OnUIHover(bool over)
    {
        if (GetIsEnabled() && target != null)
            SetSprite(over ? hoverSprite : normalSprite);
    }

    void OnUIPress(bool pressed)
    {
        if (pressed)
            SetSprite(pressedSprite);
        else
            UpdateImage();
    }

    void OnEnable()
    {
        if (target == null)
            target = GetComponent<UIAtlasSprite>();
        UpdateImage();
    }

    public void Validate()
    {
        if (target == null)
            return;
        string name = target.GetSpriteName();
        if (string.IsNullOrEmpty(normalSprite)) normalSprite = name;
        if (string.IsNullOrEmpty(hoverSprite)) hoverSprite = name;
        if (string.IsNullOrEmpty(pressedSprite)) pressedSprite = name;
        if (string.IsNullOrEmpty(disabledSprite)) disabledSprite = name;
    }
}
