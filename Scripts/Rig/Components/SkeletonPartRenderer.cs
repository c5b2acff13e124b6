using VexelEngine;

// Draws one submesh of the parent's skeleton mesh through a renderer of its own, every other
// submesh's material replaced by the mask material, so that parts of one skeleton can take
// sorting layers and orders of their own.
public class SkeletonPartRenderer : MonoBehaviour
{
    public Renderer sourceRenderer;
    public Mesh currentMesh;
    public Material maskMaterial;
    public Renderer ownRenderer;
    public MeshFilter ownFilter;
    public Material[] materialsCopy;
    public MeshFilter sourceFilter;
    public int submeshIndex;
    public int sortOrder;
    public int sortLayer;

    SkeletonRenderer m_Listened;

    public virtual void Awake()
    {
        ownRenderer = GetComponent<Renderer>();
        materialsCopy = ownRenderer.sharedMaterials;
        ownFilter = GetComponent<MeshFilter>();
        if (sourceRenderer != null)
            SetSource(sourceRenderer);
    }

    public virtual void OnEnable()
    {
        Transform parent = transform.parent;
        if (parent == null)
            return;
        sourceRenderer = parent.GetComponent<Renderer>();
        m_Listened = parent.GetComponent<SkeletonRenderer>();
        if (m_Listened != null)
            m_Listened.rebuiltHandlers += HandleSourceRebuilt;
    }

    public virtual void OnDisable()
    {
        if (m_Listened != null)
            m_Listened.rebuiltHandlers -= HandleSourceRebuilt;
        m_Listened = null;
    }

    public void HandleSourceRebuilt(SkeletonRenderer renderer)
    {
        if (sourceRenderer != null)
            SetSource(sourceRenderer);
    }

    public void SetSource(Renderer renderer)
    {
        sourceRenderer = renderer;
        sourceFilter = renderer.GetComponent<MeshFilter>();
        currentMesh = sourceFilter.sharedMesh;
        ownFilter.sharedMesh = currentMesh;
        Debug.Log(Rig.RigMessages.PartRendererSource + currentMesh);
    }

    public virtual void LateUpdate()
    {
        if (sourceFilter == null && sourceRenderer != null)
            sourceFilter = sourceRenderer.GetComponent<MeshFilter>();
        if (sourceFilter != null && (currentMesh == null || currentMesh != sourceFilter.sharedMesh))
        {
            currentMesh = sourceFilter.sharedMesh;
            ownFilter.sharedMesh = currentMesh;
        }
        if (ownRenderer == null)
            ownRenderer = GetComponent<Renderer>();
        if (currentMesh == null || submeshIndex > currentMesh.subMeshCount - 1)
        {
            ownRenderer.enabled = false;
            return;
        }
        ownRenderer.enabled = true;

        Material[] source = sourceRenderer.sharedMaterials;
        bool changed = false;
        if (materialsCopy == null || materialsCopy.Length != source.Length)
        {
            materialsCopy = source;
            changed = true;
        }
        for (int i = 0; i < materialsCopy.Length; ++i)
        {
            if (i == submeshIndex)
                continue;
            if (materialsCopy[i] != maskMaterial)
            {
                materialsCopy[i] = maskMaterial;
                changed = true;
            }
        }
        if (submeshIndex < materialsCopy.Length && materialsCopy[submeshIndex] != source[submeshIndex])
        {
            materialsCopy[submeshIndex] = source[submeshIndex];
            changed = true;
        }
        if (changed)
            ownRenderer.sharedMaterials = materialsCopy;
        ownRenderer.sortingLayerID = sortLayer;
        ownRenderer.sortingOrder = sortOrder;
    }
}
