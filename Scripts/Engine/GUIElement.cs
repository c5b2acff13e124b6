namespace VexelEngine
{
    // The base of the GUI texts and textures that a camera's GUI layer draws and hit-tests.
    public class GUIElement : Behaviour
    {
    }
}
