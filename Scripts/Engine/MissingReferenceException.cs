using System;
using System.Runtime.Serialization;

namespace VexelEngine
{
    // Raised when a script uses a reference to an engine object that was destroyed.
    [Serializable]
    public class MissingReferenceException : SystemException
    {
        public MissingReferenceException() : base(EngineExceptionTexts.kDefaultMessage)
        {
            HResult = EngineExceptionTexts.kResultCode;
        }

        public MissingReferenceException(string message) : base(message)
        {
            HResult = EngineExceptionTexts.kResultCode;
        }

        public MissingReferenceException(string message, Exception innerException) : base(message, innerException)
        {
            HResult = EngineExceptionTexts.kResultCode;
        }

        // Keeps the result code the serialized exception carries.
        protected MissingReferenceException(SerializationInfo info, StreamingContext context) : base(info, context)
        {
        }
    }
}
