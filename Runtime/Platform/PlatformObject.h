#pragma once

// The platform objects scripts hold by handle: an error (code, description, failure reason)
// or a notification (name). Each is a reference-counted record; the script classes that wrap
// one retain it and release it when finalised. The six routines are looked up by name by the
// script modules, so they keep C names. A null handle is allowed everywhere: it retains and
// releases nothing, its code is 0 and its texts are empty; a text asked of the wrong kind is
// empty too. The returned texts stay owned by the object. Main thread.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

struct PlatformObject;

// A new object with one reference; the caller releases it.
PlatformObject* NewPlatformError(int32_t code, core::string_view description, core::string_view reason);
PlatformObject* NewPlatformNotification(core::string_view name);

extern "C"
{
    // The same object, retained once more.
    PlatformObject* VexelNSObject_RetainObject(PlatformObject* object);
    // Releases it once; the last release frees it.
    void VexelNSObject_ReleaseObject(PlatformObject* object);
    int32_t VexelNSError_Code(PlatformObject* error);
    const char* VexelNSError_Description(PlatformObject* error);
    const char* VexelNSError_Reason(PlatformObject* error);
    const char* VexelNSNotification_Name(PlatformObject* notification);
}
