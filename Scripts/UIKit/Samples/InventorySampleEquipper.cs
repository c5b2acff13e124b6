using VexelEngine;

// Eight equipment slots; an equipped item's model is shown at the attachment points of its
// slot, tinted with the base item's colour.
public class InventorySampleEquipper : MonoBehaviour
{
    public const int SlotCount = 8;

    InventorySampleGameItem[] m_Items;
    InventorySampleAttachmentPoint[] m_Attachments;

    // Set once the component is destroyed, so that slots can tell without an engine call on
    // every frame.
    internal bool destroyed;

    void OnDestroy()
    {
        destroyed = true;
    }

    public InventorySampleGameItem[] GetEquippedItems()
    {
        return m_Items;
    }

    // Puts the item into the slot and returns what the slot held; returns the item itself
    // when it does not belong to that slot or the slot does not exist.
    public InventorySampleGameItem Replace(InventorySampleBaseItem.Slot slot, InventorySampleGameItem item)
    {
        InventorySampleBaseItem baseItem = item != null ? item.GetBaseItem() : null;
        if (slot == InventorySampleBaseItem.Slot.None)
        {
            if (item != null)
                Debug.LogWarning(UIKitTexts.SampleEquipNoSlot + item.GetName() + UIKitTexts.SampleEquipNoSlotEnd);
            return item;
        }
        if ((int)slot < 1 || (int)slot > SlotCount)
            return item;
        if (baseItem != null && baseItem.slot != slot)
            return item;
        if (m_Items == null)
            m_Items = new InventorySampleGameItem[SlotCount];
        int index = (int)slot - 1;
        InventorySampleGameItem previous = m_Items[index];
        m_Items[index] = item;
        if (m_Attachments == null)
            m_Attachments = GetComponentsInChildren<InventorySampleAttachmentPoint>();
        foreach (InventorySampleAttachmentPoint point in m_Attachments)
        {
            if (point == null || point.slot != slot)
                continue;
            GameObject child = point.Attach(baseItem != null ? baseItem.attachmentPrefab : null);
            if (baseItem != null && child != null)
            {
                Renderer r = child.GetComponent<Renderer>();
                if (r != null)
                    r.material.color = baseItem.color;
            }
        }
        return previous;
    }

    public InventorySampleGameItem Equip(InventorySampleGameItem item)
    {
        if (item == null)
            return null;
        InventorySampleBaseItem baseItem = item.GetBaseItem();
        if (baseItem != null)
            return Replace(baseItem.slot, item);
        Debug.LogWarning(UIKitTexts.SampleEquipNoBaseItem + item.GetBaseItemId());
        return item;
    }

    public InventorySampleGameItem Unequip(InventorySampleGameItem item)
    {
        if (item == null)
            return null;
        InventorySampleBaseItem baseItem = item.GetBaseItem();
        return baseItem != null ? Replace(baseItem.slot, null) : item;
    }

    public InventorySampleGameItem Unequip(InventorySampleBaseItem.Slot slot)
    {
        return Replace(slot, null);
    }

    public bool HasEquipped(InventorySampleGameItem item)
    {
        if (m_Items == null)
            return false;
        foreach (InventorySampleGameItem i in m_Items)
            if (i != null && i == item)
                return true;
        return false;
    }

    public bool HasEquipped(InventorySampleBaseItem.Slot slot)
    {
        if (m_Items == null)
            return false;
        foreach (InventorySampleGameItem i in m_Items)
        {
            if (i == null)
                continue;
            InventorySampleBaseItem b = i.GetBaseItem();
            if (b != null && b.slot == slot)
                return true;
        }
        return false;
    }

    public InventorySampleGameItem GetItem(InventorySampleBaseItem.Slot slot)
    {
        if (slot == InventorySampleBaseItem.Slot.None || (int)slot < 1 || (int)slot > SlotCount || m_Items == null)
            return null;
        return m_Items[(int)slot - 1];
    }
}
