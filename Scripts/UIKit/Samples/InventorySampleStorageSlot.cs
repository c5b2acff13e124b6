// A slot that shows and changes one entry of a storage.
public class InventorySampleStorageSlot : InventorySampleSlotBase
{
    public InventorySampleStorage storage;
    public int slot;

    protected override InventorySampleGameItem Replace(InventorySampleGameItem item)
    {
        return storage != null ? storage.Replace(slot, item) : item;
    }

    protected override InventorySampleGameItem GetObservedItem()
    {
        return storage != null ? storage.GetItem(slot) : null;
    }
}
