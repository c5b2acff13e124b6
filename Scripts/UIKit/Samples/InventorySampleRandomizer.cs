using System.Collections.Generic;
using VexelEngine;

// Equips a random item of the first database on every click.
public class InventorySampleRandomizer : MonoBehaviour
{
    public InventorySampleEquipper equipper;

    void OnUIClick()
    {
        if (equipper == null)
            return;
        InventorySampleDatabase[] all = InventorySampleDatabase.GetAllDatabases();
        if (all.Length == 0 || all[0] == null)
            return;
        List<InventorySampleBaseItem> list = all[0].items;
        if (list == null || list.Count == 0)
            return;
        InventorySampleBaseItem b = list[Random.Range(0, list.Count)];
        if (b == null)
            return;
        InventorySampleGameItem item = new InventorySampleGameItem(InventorySampleDatabase.FindItemID(b), b);
        item.quality = (InventorySampleGameItem.Quality)Random.Range(0, 12);
        item.level = UITools.RandomRangeInclusive(b.minLevel, b.maxLevel);
        equipper.Equip(item);
    }
}
