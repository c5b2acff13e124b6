using System;
using VexelEngine;

namespace GameDataPixels
{
    // The first scene's one behaviour: the interface director over the built UI prefabs, then
    // what the pixel test asks for in VEXEL_PIXEL_SCENE: "opening" (the default), the opening
    // screen in the screen layer; "cover", the cover shown at alpha 1 over the opening screen.
    public class OpeningSceneBoot : MonoBehaviour
    {
        public const string SceneVariable = "VEXEL_PIXEL_SCENE";
        public const string OpeningScreenPath = "UI/Screens/OpeningScreen";

        public void Start()
        {
            InterfaceDirector director = InterfaceDirector.GetInstance();
            string scene = Environment.GetEnvironmentVariable(SceneVariable) ?? "opening";
            GameObject opening = director.LoadPrefab(OpeningScreenPath, director.screenLayer);
            if (opening == null)
                Debug.LogError("The opening screen did not load: " + OpeningScreenPath);
            if (scene == "cover" && director.screenCover != null)
            {
                director.screenCover.gameObject.SetActive(true);
                director.screenCover.SetAlpha(1f);
            }
            Debug.Log("Pixel scene: " + scene);
        }
    }
}
