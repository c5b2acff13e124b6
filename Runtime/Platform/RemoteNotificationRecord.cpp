#include "Runtime/Platform/RemoteNotificationRecord.h"

#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Platform/PlatformObject.h"

RemoteNotificationRecord::~RemoteNotificationRecord()
{
    VexelNSObject_ReleaseObject(userInfo);
}

RemoteNotificationRecord::RemoteNotificationRecord(const RemoteNotificationRecord& other)
    : alertBody(other.alertBody), hasAction(other.hasAction), badge(other.badge), soundName(other.soundName),
      userInfo(CopyPlatformValue(other.userInfo))
{
}

namespace
{
// A value as text: strings as they are, numbers by their value; "" for others.
core::string TextOf(const PlatformObject* value)
{
    switch (GetPlatformValueKind(value))
    {
    case PlatformValueKind::kString:
        return GetPlatformText(value);
    case PlatformValueKind::kNumber:
    {
        const core::string code = GetPlatformText(value);
        if (code == "d" || code == "f")
            return Format("%g", GetPlatformReal(value));
        return Format("%lld", static_cast<long long>(GetPlatformInteger(value)));
    }
    default:
        return core::string();
    }
}

void ReadAps(const PlatformObject* aps, RemoteNotificationRecord& record)
{
    const PlatformObject* alert = FindPlatformValue(aps, "alert");
    if (GetPlatformValueKind(alert) == PlatformValueKind::kDictionary)
    {
        record.alertBody = TextOf(FindPlatformValue(alert, "body"));
        if (const PlatformObject* showView = FindPlatformValue(alert, "show-view"))
            record.hasAction = GetPlatformInteger(showView) != 0;
    }
    else
        record.alertBody = TextOf(alert);
    if (const PlatformObject* badge = FindPlatformValue(aps, "badge"))
        record.badge = static_cast<int32_t>(GetPlatformInteger(badge));
    record.soundName = TextOf(FindPlatformValue(aps, "sound"));
}
} // namespace

RemoteNotificationRecord ParseRemoteNotificationPayload(const PlatformObject* payload)
{
    RemoteNotificationRecord record;
    const int32_t count =
        GetPlatformValueKind(payload) == PlatformValueKind::kDictionary ? GetPlatformCount(payload) : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const core::string_view key = GetPlatformKey(payload, i);
        PlatformObject* value = GetPlatformElement(payload, i);
        if (key == "aps")
        {
            ReadAps(value, record);
            continue;
        }
        if (record.userInfo == nullptr)
            record.userInfo = NewPlatformDictionary();
        PlatformObject* copy = CopyPlatformValue(value);
        SetPlatformValue(record.userInfo, key, copy);
        VexelNSObject_ReleaseObject(copy);
    }
    return record;
}
