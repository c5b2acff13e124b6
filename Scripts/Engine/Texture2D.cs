namespace VexelEngine
{
    public class Texture2D : Texture { }
}
