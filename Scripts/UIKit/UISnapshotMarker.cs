using VexelEngine;

// Marks an object for the snapshot tool; its settings are the tool's, nothing in the kit
// reads them.
public class UISnapshotMarker : MonoBehaviour
{
    public bool isLit = true;
    public float nearClip = -100f;
    public float farClip = 100f;
    public int fieldOfView = 35;
    public float orthographicSize = 30f;

    void Start()
    {
        if (CompareTag(UIKitTexts.SnapshotMarkerTag))
            tag = UIKitTexts.SnapshotMarkerTag;
    }
}
