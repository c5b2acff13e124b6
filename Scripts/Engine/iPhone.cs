namespace VexelEngine
{
    // The device's own services for scripts; its members come with the device script API.
    public sealed class iPhone
    {
        public iPhone()
        {
        }
    }
}
