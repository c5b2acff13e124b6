namespace VexelEngine
{
    // Draws the mesh of the game object's MeshFilter; all of its script API is Renderer's.
    public class MeshRenderer : Renderer
    {
        public MeshRenderer()
        {
        }
    }
}
