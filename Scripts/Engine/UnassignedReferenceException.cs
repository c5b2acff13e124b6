using System;
using System.Runtime.Serialization;

namespace VexelEngine
{
    // Raised when a script uses a serialized reference that was never assigned.
    [Serializable]
    public class UnassignedReferenceException : SystemException
    {
        public UnassignedReferenceException() : base(EngineExceptionTexts.kDefaultMessage)
        {
            HResult = EngineExceptionTexts.kResultCode;
        }

        public UnassignedReferenceException(string message) : base(message)
        {
            HResult = EngineExceptionTexts.kResultCode;
        }

        public UnassignedReferenceException(string message, Exception innerException) : base(message, innerException)
        {
            HResult = EngineExceptionTexts.kResultCode;
        }

        // Keeps the result code the serialized exception carries.
        protected UnassignedReferenceException(SerializationInfo info, StreamingContext context) : base(info, context)
        {
        }
    }
}
