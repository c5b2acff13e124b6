using System;
using System.Runtime.Serialization;

namespace VexelEngine
{
    // The engine's general exception, raised into scripts by the engine's native code.
    [Serializable]
    public class VexelException : SystemException
    {
        public VexelException() : base(EngineExceptionTexts.kDefaultMessage)
        {
            HResult = EngineExceptionTexts.kResultCode;
        }

        public VexelException(string message) : base(message)
        {
            HResult = EngineExceptionTexts.kResultCode;
        }

        public VexelException(string message, Exception innerException) : base(message, innerException)
        {
            HResult = EngineExceptionTexts.kResultCode;
        }

        // Keeps the result code the serialized exception carries.
        protected VexelException(SerializationInfo info, StreamingContext context) : base(info, context)
        {
        }
    }
}
