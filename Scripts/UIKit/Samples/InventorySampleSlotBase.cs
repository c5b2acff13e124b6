using System.Text;
using VexelEngine;

// A slot of the example inventory: shows its item's icon, name and colour, and lets the
// item be picked up (click or drag) and put down elsewhere (click or drop). One item in hand
// is shared by every slot.
public abstract class InventorySampleSlotBase : MonoBehaviour
{
    public UIAtlasSprite icon;
    public UIWidget background;
    public UITextLabel label;
    public AudioClip grabSound;
    public AudioClip placeSound;
    public AudioClip errorSound;

    InventorySampleGameItem m_Shown;
    string m_InitialText = "";

    static InventorySampleGameItem s_Hand;

    // The item in hand, shared by every slot.
    public static InventorySampleGameItem GetItemInHand() { return s_Hand; }
    public static void SetItemInHand(InventorySampleGameItem item) { s_Hand = item; }

    // Puts the item into the slot (none empties it) and returns what must go to the hand:
    // the previous content, or the item itself when the slot refuses it.
    protected abstract InventorySampleGameItem Replace(InventorySampleGameItem item);

    // The item the slot holds now.
    protected abstract InventorySampleGameItem GetObservedItem();

    void OnUITooltip(bool show)
    {
        InventorySampleGameItem item = show ? m_Shown : null;
        InventorySampleBaseItem b = item != null ? item.GetBaseItem() : null;
        UITooltipBox.Display(b != null ? BuildTooltip(item) : null);
    }

    public static string BuildTooltip(InventorySampleGameItem item)
    {
        InventorySampleBaseItem b = item != null ? item.GetBaseItem() : null;
        if (b == null)
            return null;
        StringBuilder t = new StringBuilder();
        t.Append(UIKitTexts.SampleTooltipNameOpen).Append(UIText.EncodeColor(item.GetColor()));
        t.Append(UIKitTexts.SampleTooltipNameAfterColor).Append(item.GetName()).Append(UIKitTexts.SampleTooltipNameClose);
        t.Append(UIKitTexts.SampleTooltipLevel).Append(item.level).Append(UIKitTexts.SampleTooltipSeparator);
        t.Append(InventorySampleBaseItem.GetSlotName(b.slot)).Append(UIKitTexts.SampleTooltipSlotEnd);
        foreach (InvStat s in item.CalculateStats())
        {
            if (s.amount == 0)
                continue;
            t.Append(s.amount < 0 ? UIKitTexts.SampleTooltipNegative : UIKitTexts.SampleTooltipPositive);
            t.Append(s.amount);
            if (s.mode == InvStat.Mode.Mode1)
                t.Append(UIKitTexts.SampleTooltipPercent);
            t.Append(UIKitTexts.SampleTooltipSeparator).Append(InvStat.GetName(s.kind));
            t.Append(UIKitTexts.SampleTooltipStatEnd);
        }
        if (!string.IsNullOrEmpty(b.description))
            t.Append(UIKitTexts.SampleTooltipDescription).Append(b.description);
        return t.ToString();
    }

    void OnUIClick()
    {
        if (s_Hand != null)
        {
            OnUIDrop(null);
            return;
        }
        if (m_Shown == null)
            return;
        s_Hand = Replace(null);
        if (s_Hand != null)
            UITools.PlayClip(grabSound);
        UpdateCursor();
    }

    void OnUIDrag(Vector2 delta)
    {
        if (s_Hand != null || m_Shown == null)
            return;
        if (UICamera.currentTouch != null)
            UICamera.currentTouch.clickNotification = 2;
        s_Hand = Replace(null);
        UITools.PlayClip(grabSound);
        UpdateCursor();
    }

    void OnUIDrop(GameObject dropped)
    {
        InventorySampleGameItem r = Replace(s_Hand);
        if (r == s_Hand && r != null)
            UITools.PlayClip(errorSound);
        else if (r != null)
            UITools.PlayClip(grabSound);
        else
            UITools.PlayClip(placeSound);
        s_Hand = r;
        UpdateCursor();
    }

    static void UpdateCursor()
    {
        InventorySampleBaseItem b = s_Hand != null ? s_Hand.GetBaseItem() : null;
        if (b != null)
            SampleCursorFollower.Set(b.iconAtlas, b.iconSpriteName);
        else
            SampleCursorFollower.Clear();
    }

    // Rebuilds the visuals only when the observed item changed (by reference).
    void Update()
    {
        InventorySampleGameItem i = GetObservedItem();
        if (i == m_Shown)
            return;
        m_Shown = i;
        InventorySampleBaseItem b = i != null ? i.GetBaseItem() : null;
        if (label != null)
        {
            if (string.IsNullOrEmpty(m_InitialText))
                m_InitialText = label.GetText();
            string name = i != null ? i.GetName() : null;
            label.SetText(name ?? m_InitialText);
        }
        if (icon != null)
        {
            if (b != null && b.iconAtlas != null)
            {
                icon.SetAtlas(b.iconAtlas);
                icon.SetSpriteName(b.iconSpriteName);
                icon.enabled = true;
                icon.SnapToPixels();
            }
            else
            {
                icon.enabled = false;
            }
        }
        if (background != null)
            background.SetColor(i != null ? i.GetColor() : Color.white);
    }
}
