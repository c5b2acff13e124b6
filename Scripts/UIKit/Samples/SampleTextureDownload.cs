using System.Collections;
using VexelEngine;

// Downloads a picture at start and shows it on the widget of its object.
public class SampleTextureDownload : MonoBehaviour
{
    public string address = UIKitTexts.SampleDownloadAddress;
    public bool snapToPixels = true;

    Texture2D m_Texture;

    public Texture2D GetTexture() { return m_Texture; }

    IEnumerator Start()
    {
        WWW www = new WWW(address);
        yield return www;
        m_Texture = string.IsNullOrEmpty(www.error) ? www.imageTexture : null;
        if (m_Texture != null)
        {
            UIWidget widget = GetComponent<UIWidget>();
            if (widget != null)
            {
                widget.SetMainTexture(m_Texture);
                if (snapToPixels)
                    widget.SnapToPixels();
            }
        }
        www.Dispose();
    }

    void OnDestroy()
    {
        if (m_Texture != null)
            Object.Destroy(m_Texture);
    }
}
