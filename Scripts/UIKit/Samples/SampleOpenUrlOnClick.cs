using VexelEngine;

// Opens the link of its label's text under the pointer when clicked.
public class SampleOpenUrlOnClick : MonoBehaviour
{
    void OnUIClick()
    {
        UITextLabel label = GetComponent<UITextLabel>();
        if (label == null)
            return;
        string link = label.GetLinkAtWorld(UICamera.lastWorldPosition);
        if (!string.IsNullOrEmpty(link))
            Application.OpenURL(link);
    }
}
