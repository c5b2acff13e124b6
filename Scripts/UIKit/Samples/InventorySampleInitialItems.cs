using VexelEngine;

// Equips the listed items at start, with a random quality and level, then removes itself.
public class InventorySampleInitialItems : MonoBehaviour
{
    public int[] itemIDs;

    void Start()
    {
        if (itemIDs != null && itemIDs.Length > 0)
        {
            InventorySampleEquipper equipper = GetComponent<InventorySampleEquipper>();
            if (equipper == null)
                equipper = gameObject.AddComponent<InventorySampleEquipper>();
            foreach (int id in itemIDs)
            {
                InventorySampleBaseItem b = InventorySampleDatabase.FindByID(id);
                if (b == null)
                {
                    Debug.LogWarning(UIKitTexts.SampleUnknownItemId + id);
                    continue;
                }
                InventorySampleGameItem item = new InventorySampleGameItem(id, b);
                item.quality = (InventorySampleGameItem.Quality)Random.Range(0, 12);
                item.level = UITools.RandomRangeInclusive(b.minLevel, b.maxLevel);
                equipper.Equip(item);
            }
        }
        Object.Destroy(this);
    }
}
