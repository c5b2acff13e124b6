// A slot that shows and changes one equipment slot of an equipper.
public class InventorySampleEquipmentSlot : InventorySampleSlotBase
{
    public InventorySampleEquipper equipment;
    public InventorySampleBaseItem.Slot slot;

    // As for storage slots: no engine comparison on the idle path.
    bool HasEquipper()
    {
        return !ReferenceEquals(equipment, null) && !equipment.destroyed;
    }

    protected override InventorySampleGameItem Replace(InventorySampleGameItem item)
    {
        return HasEquipper() ? equipment.Replace(slot, item) : item;
    }

    protected override InventorySampleGameItem GetObservedItem()
    {
        return HasEquipper() ? equipment.GetItem(slot) : null;
    }
}
