using System.Collections.Generic;
using VexelEngine;

// A grid of storage slots built at start from a template, any item in any slot.
public class InventorySampleStorage : MonoBehaviour
{
    public GameObject slotTemplate;
    public Component background;
    public List<InventorySampleGameItem> items = new List<InventorySampleGameItem>();
    public int maxItems = 8;
    public int rows = 4;
    public int columns = 4;
    public int spacing = 128;
    public int margin = 10;

    // Set once the component is destroyed, so that slots can tell without an engine call on
    // every frame.
    internal bool destroyed;

    void OnDestroy()
    {
        destroyed = true;
    }

    public List<InventorySampleGameItem> GetItems()
    {
        Pad();
        return items;
    }

    void Pad()
    {
        while (items.Count < maxItems)
            items.Add(null);
    }

    public InventorySampleGameItem GetItem(int slot)
    {
        return slot >= 0 && slot < items.Count ? items[slot] : null;
    }

    public InventorySampleGameItem Replace(int slot, InventorySampleGameItem item)
    {
        if (slot < 0 || slot >= maxItems)
            return item;
        // Padded first, so a slot past the list's current end can be filled.
        Pad();
        InventorySampleGameItem previous = items[slot];
        items[slot] = item;
        return previous;
    }

    void Start()
    {
        if (slotTemplate == null)
            return;
        int count = 0;
        Bounds box = new Bounds(Vector3.zero, Vector3.zero);
        for (int y = 0; y < rows; ++y)
        {
            for (int x = 0; x < columns; ++x)
            {
                GameObject go = UITools.AddChildFromPrefab(gameObject, slotTemplate);
                if (go != null)
                {
                    go.transform.localPosition =
                        new Vector3(margin + (x + 0.5f) * spacing, -margin - (y + 0.5f) * spacing, 0f);
                    InventorySampleStorageSlot slot = go.GetComponent<InventorySampleStorageSlot>();
                    if (slot != null)
                    {
                        slot.storage = this;
                        slot.slotIndex = count;
                    }
                }
                box.Encapsulate(new Vector3(margin * 2f + (x + 1) * spacing, -margin * 2f - (y + 1) * spacing, 0f));
                if (++count >= maxItems)
                {
                    if (background != null)
                        background.transform.localScale = box.size;
                    return;
                }
            }
        }
        if (background != null)
            background.transform.localScale = box.size;
    }
}
