#include "Runtime/Platform/PlatformObject.h"

#include "Runtime/Core/Memory/Allocation.h"

struct PlatformObject
{
    enum class Kind
    {
        kError,
        kNotification,
    };

    Kind kind;
    int32_t references = 1;
    int32_t code = 0;
    // The error's description, or the notification's name.
    core::string text;
    core::string reason;
};

namespace
{
const char* TextOf(const PlatformObject* object, PlatformObject::Kind kind,
                   core::string PlatformObject::*text)
{
    return object != nullptr && object->kind == kind ? (object->*text).c_str() : "";
}
} // namespace

PlatformObject* NewPlatformError(int32_t code, core::string_view description, core::string_view reason)
{
    PlatformObject* error = VEXEL_NEW(PlatformObject, kMemDefault);
    error->kind = PlatformObject::Kind::kError;
    error->code = code;
    error->text.assign(description.data(), description.size());
    error->reason.assign(reason.data(), reason.size());
    return error;
}

PlatformObject* NewPlatformNotification(core::string_view name)
{
    PlatformObject* notification = VEXEL_NEW(PlatformObject, kMemDefault);
    notification->kind = PlatformObject::Kind::kNotification;
    notification->text.assign(name.data(), name.size());
    return notification;
}

extern "C"
{
    PlatformObject* VexelNSObject_RetainObject(PlatformObject* object)
    {
        if (object != nullptr)
            ++object->references;
        return object;
    }

    void VexelNSObject_ReleaseObject(PlatformObject* object)
    {
        if (object != nullptr && --object->references == 0)
            VEXEL_DELETE(object, kMemDefault);
    }

    int32_t VexelNSError_Code(PlatformObject* error)
    {
        return error != nullptr && error->kind == PlatformObject::Kind::kError ? error->code : 0;
    }

    const char* VexelNSError_Description(PlatformObject* error)
    {
        return TextOf(error, PlatformObject::Kind::kError, &PlatformObject::text);
    }

    const char* VexelNSError_Reason(PlatformObject* error)
    {
        return TextOf(error, PlatformObject::Kind::kError, &PlatformObject::reason);
    }

    const char* VexelNSNotification_Name(PlatformObject* notification)
    {
        return TextOf(notification, PlatformObject::Kind::kNotification, &PlatformObject::text);
    }
}
