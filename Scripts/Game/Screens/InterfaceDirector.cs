using System.Collections;
using VexelEngine;

// The game's user interface: the UI root, its layers and the screens. Here: the layers the
// effects are created in, the prefab loading they go through and the timed activations.
public class InterfaceDirector : SceneSingleton<InterfaceDirector>
{
    public GameObject screenLayer;
    public GameObject popupLayer;
    public GameObject topLayer;
    public GameObject uiRoot;

    // A copy of the prefab at the path under the parent (no parent: the screen layer, else the
    // top of the scene) keeping the prefab's own local position and scale; null when the path
    // holds no game object.
    public virtual GameObject LoadPrefab(string path, GameObject parent)
    {
        GameObject prefab = Resources.Load(path) as GameObject;
        if (prefab == null)
            return null;
        GameObject copy = Instantiate(prefab) as GameObject;
        if (!copy)
            return copy;
        Transform t = copy.transform;
        if (parent)
            t.parent = parent.transform;
        else if (screenLayer)
            t.parent = screenLayer.transform;
        t.localPosition = prefab.transform.localPosition;
        t.localRotation = Quaternion.identity;
        t.localScale = prefab.transform.localScale;
        return copy;
    }

    public T LoadPart<T>(string path, GameObject parent) where T : Component
    {
        GameObject copy = LoadPrefab(path, parent);
        return copy ? copy.GetComponent<T>() : null;
    }

    // Sets the object's tree to the state after the delay of game time. The wait runs on the
    // UI root's runner, so the director's own StopAllCoroutines does not drop it; without a UI
    // root it runs on the director.
    public void ActivateAfter(GameObject go, bool state, float delay)
    {
        MonoBehaviour host = ActivationRunner.On(uiRoot);
        if (host == null)
            host = this;
        host.StartCoroutine(ActivateAfterRoutine(go, state, delay));
    }

    public static IEnumerator ActivateAfterRoutine(GameObject go, bool state, float delay)
    {
        yield return new WaitForSeconds(delay);
        if (go)
            UITools.SetActiveTree(go, state);
    }
}
