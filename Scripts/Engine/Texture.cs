namespace VexelEngine
{
    public class Texture : Object { }
}
