// A slot that shows and changes one equipment slot of an equipper.
public class InventorySampleEquipmentSlot : InventorySampleSlotBase
{
    public InventorySampleEquipper equipper;
    public InventorySampleBaseItem.Slot slot;

    // As for storage slots: no engine comparison on the idle path.
    bool HasEquipper()
    {
        return !ReferenceEquals(equipper, null) && !equipper.destroyed;
    }

    protected override InventorySampleGameItem Replace(InventorySampleGameItem item)
    {
        return HasEquipper() ? equipper.Replace(slot, item) : item;
    }

    protected override InventorySampleGameItem GetObservedItem()
    {
        return HasEquipper() ? equipper.GetItem(slot) : null;
    }
}
