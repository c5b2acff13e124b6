using System.Collections.Generic;
using VexelEngine;

// The clickable button of the game's screens: a tint button that also shows a sprite per
// look, runs its click callbacks with itself published in `current`, and keeps its enabled
// state in its object's collider.
public class UIPushButton : UITintButton
{
    // The button whose click callbacks run; none outside them.
    public static UIPushButton current;

    public string hoverSprite;
    public string pressedSprite;
    public string disabledSprite;
    public Sprite hoverSprite2D;
    public Sprite pressedSprite2D;
    public Sprite disabledSprite2D;
    public List<UICallbackEntry> onClick = new List<UICallbackEntry>();
    public bool dragHighlight;
    public bool pixelSnap;

    [System.NonSerialized] UIAtlasSprite m_Sprite;
    [System.NonSerialized] UISpriteImageWidget m_Sprite2D;
    [System.NonSerialized] string m_NormalSprite;
    [System.NonSerialized] Sprite m_NormalSprite2D;

    public string GetNormalSpriteName()
    {
        if (!m_Initialized)
            Initialize();
        return m_NormalSprite;
    }

    public Sprite GetNormalSprite()
    {
        if (!m_Initialized)
            Initialize();
        return m_NormalSprite2D;
    }

    public void SetNormalSpriteName(string value)
    {
        if (m_Sprite != null && !string.IsNullOrEmpty(m_NormalSprite) && m_Sprite.GetSpriteName() == m_NormalSprite)
        {
            m_NormalSprite = value;
            ApplySpriteName(value);
            return;
        }
        m_NormalSprite = value;
        if (m_State == UITintButtonState.Normal)
            ApplySpriteName(value);
    }

    public void SetNormalSprite(Sprite value)
    {
        if (m_Sprite2D != null && m_NormalSprite2D != null && m_Sprite2D.GetSprite() == m_NormalSprite2D)
        {
            m_NormalSprite2D = value;
            ApplySprite(value);
            return;
        }
        m_NormalSprite2D = value;
        if (m_State == UITintButtonState.Normal)
            ApplySprite(value);
    }

    protected override void Initialize()
    {
        base.Initialize();
        m_Sprite = targetWidget as UIAtlasSprite;
        m_Sprite2D = targetWidget as UISpriteImageWidget;
        if (m_Sprite != null)
            m_NormalSprite = m_Sprite.GetSpriteName();
        if (m_Sprite2D != null)
            m_NormalSprite2D = m_Sprite2D.GetSprite();
    }

    public override bool GetIsEnabled()
    {
        if (!enabled)
            return false;
        Collider col = GetComponent<Collider>();
        if (col != null && col.enabled)
            return true;
        Collider2D col2D = GetComponent<Collider2D>();
        return col2D != null && col2D.enabled;
    }

    public override void SetIsEnabled(bool value)
    {
        if (GetIsEnabled() == value)
            return;
        Collider col = GetComponent<Collider>();
        if (col != null)
        {
            col.enabled = value;
            SetState(value ? UITintButtonState.Normal : UITintButtonState.Disabled, false);
            return;
        }
        Collider2D col2D = GetComponent<Collider2D>();
        if (col2D != null)
        {
            col2D.enabled = value;
            SetState(value ? UITintButtonState.Normal : UITintButtonState.Disabled, false);
            return;
        }
        enabled = value;
    }

    protected override void OnEnable()
    {
        if (!GetIsEnabled())
            SetState(UITintButtonState.Disabled, true);
        else if (m_Initialized)
        {
            if (UICamera.currentScheme == UICamera.ControllerScheme)
                OnUIHover(UICamera.GetSelectedObject() == gameObject);
            else if (UICamera.currentScheme == UICamera.MouseScheme)
                OnUIHover(UICamera.hoveredObject == gameObject);
            else
                SetState(UITintButtonState.Normal, false);
        }
    }

    bool MayHighlightDrag()
    {
        return GetIsEnabled() &&
               (dragHighlight || (UICamera.currentTouch != null && UICamera.currentTouch.pressed == gameObject));
    }

    protected override void OnUIDragOver()
    {
        if (MayHighlightDrag())
            base.OnUIDragOver();
    }

    protected override void OnUIDragOut()
    {
        if (MayHighlightDrag())
            base.OnUIDragOut();
    }

    protected virtual void OnUIClick()
    {
        if (current != null || !GetIsEnabled())
            return;
        current = this;
        try
        {
            UICallbackEntry.RunList(onClick);
        }
        finally
        {
            current = null;
        }
    }

    public override void SetState(UITintButtonState value, bool instant)
    {
        base.SetState(value, instant);
        if (m_Sprite != null)
        {
            switch (m_State)
            {
                case UITintButtonState.Normal: ApplySpriteName(m_NormalSprite); break;
                case UITintButtonState.Hover:
                    ApplySpriteName(string.IsNullOrEmpty(hoverSprite) ? m_NormalSprite : hoverSprite);
                    break;
                case UITintButtonState.Pressed: ApplySpriteName(pressedSprite); break;
                case UITintButtonState.Disabled: ApplySpriteName(disabledSprite); break;
            }
        }
        else if (m_Sprite2D != null)
        {
            switch (m_State)
            {
                case UITintButtonState.Normal: ApplySprite(m_NormalSprite2D); break;
                case UITintButtonState.Hover:
                    ApplySprite(hoverSprite2D == null ? m_NormalSprite2D : hoverSprite2D);
                    break;
                case UITintButtonState.Pressed: ApplySprite(pressedSprite2D); break;
                case UITintButtonState.Disabled: ApplySprite(disabledSprite2D); break;
            }
        }
    }

    protected void ApplySpriteName(string name)
    {
        if (m_Sprite == null || string.IsNullOrEmpty(name) || m_Sprite.GetSpriteName() == name)
            return;
        m_Sprite.SetSpriteName(name);
        if (pixelSnap)
            m_Sprite.SnapToPixels();
    }

    protected void ApplySprite(Sprite sprite)
    {
        if (sprite == null || m_Sprite2D == null || m_Sprite2D.GetSprite() == sprite)
            return;
        m_Sprite2D.SetSprite(sprite);
        if (pixelSnap)
            m_Sprite2D.SnapToPixels();
    }
}
