namespace VexelEngine
{
    public class AsyncOperation { }
}
