namespace VexelEngine
{
    // The engine's managed text formatting: the class library's composite formatting, used by
    // the engine classes for their ToString texts and argument messages.
    public static class VexelString
    {
        public static string Format(string format, params object[] args) { return string.Format(format, args); }
    }
}
