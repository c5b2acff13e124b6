// A slot that shows and changes one equipment slot of an equipper.
public class InventorySampleEquipmentSlot : InventorySampleSlotBase
{
    public InventorySampleEquipper equipment;
    public InventorySampleBaseItem.Slot slot;

    protected override InventorySampleGameItem Replace(InventorySampleGameItem item)
    {
        return equipment != null ? equipment.Replace(slot, item) : item;
    }

    protected override InventorySampleGameItem GetObservedItem()
    {
        return equipment != null ? equipment.GetItem(slot) : null;
    }
}
