using VexelEngine;

// Starts loading a scene in the background when clicked.
public class SampleLoadSceneOnClick : MonoBehaviour
{
    public string sceneName;

    void OnUIClick()
    {
        if (!string.IsNullOrEmpty(sceneName))
            Application.LoadLevelAsync(sceneName);
    }
}
