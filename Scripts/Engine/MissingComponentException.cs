using System;
using System.Runtime.Serialization;

namespace VexelEngine
{
    // Raised when a script asks a game object for a component it does not have.
    [Serializable]
    public class MissingComponentException : SystemException
    {
        public MissingComponentException() : base(EngineExceptionTexts.kDefaultMessage)
        {
            HResult = EngineExceptionTexts.kResultCode;
        }

        public MissingComponentException(string message) : base(message)
        {
            HResult = EngineExceptionTexts.kResultCode;
        }

        public MissingComponentException(string message, Exception innerException) : base(message, innerException)
        {
            HResult = EngineExceptionTexts.kResultCode;
        }

        // Keeps the result code the serialized exception carries.
        protected MissingComponentException(SerializationInfo info, StreamingContext context) : base(info, context)
        {
        }
    }
}
