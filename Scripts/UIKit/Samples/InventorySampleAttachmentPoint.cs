using VexelEngine;

// Where an equipped item's model is shown: a copy of the item's prefab under this point.
public class InventorySampleAttachmentPoint : MonoBehaviour
{
    public InventorySampleBaseItem.Slot slot = InventorySampleBaseItem.Slot.None;
    GameObject m_Prefab;
    GameObject m_Child;

    public GameObject Attach(GameObject prefab)
    {
        if (m_Prefab != prefab)
        {
            m_Prefab = prefab;
            if (m_Child != null)
                Object.Destroy(m_Child);
            m_Child = null;
            if (prefab != null)
            {
                Transform t = transform;
                m_Child = Object.Instantiate(prefab, t.position, t.rotation) as GameObject;
                if (m_Child != null)
                {
                    Transform ct = m_Child.transform;
                    ct.parent = t;
                    ct.localPosition = Vector3.zero;
                    ct.localRotation = Quaternion.identity;
                    ct.localScale = Vector3.one;
                }
            }
        }
        return m_Child;
    }
}
