// A slot that shows and changes one entry of a storage.
public class InventorySampleStorageSlot : InventorySampleSlotBase
{
    public InventorySampleStorage storage;
    public int slotIndex;

    // A plain reference test and the storage's own destroyed mark: an idle slot checks this
    // every frame, and an engine comparison would cost more than the rest of its update.
    bool HasStorage()
    {
        return !ReferenceEquals(storage, null) && !storage.destroyed;
    }

    protected override InventorySampleGameItem Replace(InventorySampleGameItem item)
    {
        return HasStorage() ? storage.Replace(slotIndex, item) : item;
    }

    protected override InventorySampleGameItem GetObservedItem()
    {
        return HasStorage() ? storage.GetItem(slotIndex) : null;
    }
}
