namespace VexelEngine
{
    // What the engine's four exception classes share.
    internal static class EngineExceptionTexts
    {
        internal const string kDefaultMessage = "An engine exception occurred.";
        // E_POINTER: the result code every engine exception made by script code carries.
        internal const int kResultCode = unchecked((int)0x80004003);
    }
}
