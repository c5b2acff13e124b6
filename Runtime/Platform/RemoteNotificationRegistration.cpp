#include "Runtime/Platform/RemoteNotificationRegistration.h"

#include <optional>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/NeverDestroyed.h"
#include "Runtime/Platform/PlatformObject.h"

namespace
{
struct Registration
{
    std::optional<dynamic_array<uint8_t>> deviceToken;
    core::string error;
    int32_t enabledTypes = 0;
};

void ForgetAnswers(Registration& registration)
{
    registration.error.clear();
    registration.deviceToken.reset();
}

// Never destroyed: the platform may answer during the process's last steps.
Registration& GetRegistration()
{
    static NeverDestroyed<Registration> registration;
    return registration.Get();
}
} // namespace

void RegisterForRemoteNotifications(int32_t types)
{
    Registration& registration = GetRegistration();
    ForgetAnswers(registration);
    registration.enabledTypes = types;
}

void UnregisterForRemoteNotifications()
{
    Registration& registration = GetRegistration();
    ForgetAnswers(registration);
    registration.enabledTypes = 0;
}

int32_t GetEnabledRemoteNotificationTypes()
{
    return GetRegistration().enabledTypes;
}

void StoreRemoteNotificationDeviceToken(std::span<const uint8_t> token)
{
    dynamic_array<uint8_t>& stored = GetRegistration().deviceToken.emplace(kMemDefault);
    stored.assign(token.begin(), token.end());
}

void StoreRemoteNotificationRegistrationError(PlatformObject* error)
{
    const char* description = VexelNSError_Description(error);
    GetRegistration().error = *description != '\0' ? description : "unknown error";
}

std::span<const uint8_t> GetRemoteNotificationDeviceToken()
{
    const auto& token = GetRegistration().deviceToken;
    return token ? std::span<const uint8_t>(token->data(), token->size()) : std::span<const uint8_t>();
}

bool HasRemoteNotificationDeviceToken()
{
    return GetRegistration().deviceToken.has_value();
}

const core::string& GetRemoteNotificationRegistrationError()
{
    return GetRegistration().error;
}
