// VexelEngine.LocalNotification, RemoteNotification and NotificationServices over the
// platform's notifications (Runtime/Platform/: the in-memory local notifications, the
// received lists, the remote payloads' records and the registration). A managed local
// notification holds a platform object of the local-notification kind through its first
// field (null: a holder without a notification, whose getters answer null, 0 or false and
// whose setters do nothing); a managed remote notification holds its own record. Both are let
// go of by the finalizers on the runtime's finalizer thread, and then on the main thread
// (Runtime/Core/Threads/MainThreadCalls.h). Every other call: main thread.

#include <optional>
#include <type_traits>
#include <utility>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Threads/MainThreadCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Platform/LocalNotification.h"
#include "Runtime/Platform/PlatformObject.h"
#include "Runtime/Platform/ReceivedNotifications.h"
#include "Runtime/Platform/RemoteNotificationRecord.h"
#include "Runtime/Platform/RemoteNotificationRegistration.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/CoreBindings/Internal/PlatformValueConversion.h"

namespace
{
using OptionalText = std::optional<core::string>;

// LocalNotification.

LocalNotification* NotificationOf(ScriptingObjectPtr self)
{
    // The getters and setters reach the notification through here, so one null result covers both
    // a null self and a holder with nothing in it. They test that result and leave the managed
    // field alone.
    return self != nullptr ? GetPlatformLocalNotification(NativeRecordField<PlatformObject>(self)) : nullptr;
}

// One body serves the plain fields: the member pointer is a template argument, so each use is an
// ordinary function whose address can stand in the call table. A bool is turned into the runtime's
// MonoBoolean; other types cross unchanged. Without a notification Value{} is returned, so
// fireDate reads 0.
template <auto Field> auto GetNotificationField(ScriptingObjectPtr self)
{
    using Value = std::remove_cvref_t<decltype(std::declval<LocalNotification&>().*Field)>;
    const LocalNotification* notification = NotificationOf(self);
    if constexpr (std::is_same_v<Value, bool>)
        return static_cast<MonoBoolean>(notification != nullptr && notification->*Field);
    else
        return notification != nullptr ? notification->*Field : Value{};
}

// The table names Value outright (double, int32_t) because it fixes the signature that the runtime
// calls with. It must match the managed parameter, not merely convert to the field's type.
template <auto Field, class Value> void SetNotificationField(ScriptingObjectPtr self, Value value)
{
    if (LocalNotification* notification = NotificationOf(self))
        notification->*Field = value;
}

template <OptionalText LocalNotification::*Field>
ScriptingStringPtr GetNotificationText(ScriptingObjectPtr self)
{
    const LocalNotification* notification = NotificationOf(self);
    // Two different absences give the same null: no notification, and a text that was never set or
    // was cleared. A text that was set to an empty string passes this test and is converted like
    // any other.
    if (notification == nullptr || !(notification->*Field).has_value())
        return nullptr;
    return NewScriptingStringFromStd(*(notification->*Field));
}

template <OptionalText LocalNotification::*Field>
void SetNotificationText(ScriptingObjectPtr self, ScriptingStringPtr text)
{
    LocalNotification* notification = NotificationOf(self);
    if (notification == nullptr)
        return;
    // Null clears the optional, so the getter answers null again afterwards. An empty managed
    // string is not null and is stored as a text that is set.
    if (text == nullptr)
        (notification->*Field).reset();
    else
        notification->*Field = ScriptingStringToStd(text);
}

// The holder goes on the main thread, where its reference count and user information live.
void DestroyHolder(ScriptingObjectPtr self)
{
    if (self == nullptr)
        return;
    // This is a reference to the managed object's field, not a copy of the pointer, so the
    // clearing below lands in the object itself. Without it a later getter would follow a pointer
    // to a holder that has been let go of.
    PlatformObject*& holder = NativeRecordField<PlatformObject>(self);
    VexelNSObject_ReleaseObject(holder);
    holder = nullptr;
}

// Both notification kinds read their user information through here, so a dictionary that cannot be
// converted raises in the same way for each.
ScriptingObjectPtr UserInfoOf(const PlatformObject* userInfo)
{
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr table = PlatformDictionaryToScripting(userInfo, &exception);
    // A null table is what marks a failed conversion; the exception only carries the reason to the
    // function that raises.
    if (table == nullptr)
        RaiseUserInfoConversionFailure(exception);
    return table;
}

void SetUserInfo(ScriptingObjectPtr self, ScriptingObjectPtr dictionary)
{
    LocalNotification* notification = NotificationOf(self);
    // This test comes before the conversion, so on a holder without a notification even a
    // dictionary that cannot be converted does nothing and does not raise.
    if (notification == nullptr)
        return;
    // Null is a valid argument that clears the user information. It is handled apart because a
    // null from the converter below means failure and would raise.
    if (dictionary == nullptr)
    {
        notification->SetUserInfo(nullptr);
        return;
    }
    ScriptingExceptionPtr exception = nullptr;
    // The whole dictionary is converted before the notification is touched, so one that fails
    // raises while the earlier user information is still in place.
    PlatformObject* userInfo = ScriptingDictionaryToPlatform(dictionary, &exception);
    if (userInfo == nullptr)
        RaiseUserInfoConversionFailure(exception);
    notification->SetUserInfo(userInfo);
    // The conversion's own reference is given up only after the notification has been handed the
    // dictionary. Releasing it earlier could free the dictionary before SetUserInfo sees it.
    VexelNSObject_ReleaseObject(userInfo);
}

const ScriptingClassCalls kLocalNotification("VexelEngine.LocalNotification");

// Fields whose stored type is also the type that crosses use the templates directly. The rows with
// lambdas are those that need more: the repeat calendar goes through the notification's methods,
// and set_hasAction turns a MonoBoolean into a bool first.
const ScriptingInternalCall kLocalNotificationCalls[] = {
    kLocalNotification.Call("GetFireDate", &GetNotificationField<&LocalNotification::fireDate>),
    kLocalNotification.Call("SetFireDate", &SetNotificationField<&LocalNotification::fireDate, double>),
    kLocalNotification.Call("get_timeZone", &GetNotificationText<&LocalNotification::timeZone>),
    kLocalNotification.Call("set_timeZone", &SetNotificationText<&LocalNotification::timeZone>),
    kLocalNotification.Call("get_repeatInterval", &GetNotificationField<&LocalNotification::repeatInterval>),
    kLocalNotification.Call("set_repeatInterval",
                            &SetNotificationField<&LocalNotification::repeatInterval, int32_t>),
    kLocalNotification.Call("get_repeatCalendar",
                            [](ScriptingObjectPtr self)
                            {
                                const LocalNotification* notification = NotificationOf(self);
                                // The calendar is read through its accessor and not as a field, so
                                // the value scripts see is whatever GetRepeatCalendar makes of the
                                // stored state; with no notification it is 0.
                                return notification != nullptr ? notification->GetRepeatCalendar() : 0;
                            }),
    kLocalNotification.Call("set_repeatCalendar",
                            [](ScriptingObjectPtr self, int32_t calendar)
                            {
                                if (LocalNotification* notification = NotificationOf(self))
                                    notification->SetRepeatCalendar(calendar);
                            }),
    kLocalNotification.Call("get_alertBody", &GetNotificationText<&LocalNotification::alertBody>),
    kLocalNotification.Call("set_alertBody", &SetNotificationText<&LocalNotification::alertBody>),
    kLocalNotification.Call("get_alertAction", &GetNotificationText<&LocalNotification::alertAction>),
    kLocalNotification.Call("set_alertAction", &SetNotificationText<&LocalNotification::alertAction>),
    kLocalNotification.Call("get_hasAction", &GetNotificationField<&LocalNotification::hasAction>),
    kLocalNotification.Call("set_hasAction", [](ScriptingObjectPtr self, MonoBoolean hasAction)
                            { SetNotificationField<&LocalNotification::hasAction>(self, hasAction != 0); }),
    kLocalNotification.Call("get_alertLaunchImage",
                            &GetNotificationText<&LocalNotification::alertLaunchImage>),
    kLocalNotification.Call("set_alertLaunchImage",
                            &SetNotificationText<&LocalNotification::alertLaunchImage>),
    kLocalNotification.Call("get_applicationIconBadgeNumber",
                            &GetNotificationField<&LocalNotification::applicationIconBadgeNumber>),
    kLocalNotification.Call("set_applicationIconBadgeNumber",
                            &SetNotificationField<&LocalNotification::applicationIconBadgeNumber, int32_t>),
    kLocalNotification.Call("get_soundName", &GetNotificationText<&LocalNotification::soundName>),
    kLocalNotification.Call("set_soundName", &SetNotificationText<&LocalNotification::soundName>),
    kLocalNotification.Call("get_defaultSoundName",
                            [] { return NewScriptingString(GetDefaultLocalNotificationSoundName()); }),
    // Null without a notification.
    kLocalNotification.Call("get_userInfo",
                            [](ScriptingObjectPtr self) -> ScriptingObjectPtr
                            {
                                const LocalNotification* notification = NotificationOf(self);
                                return notification != nullptr ? UserInfoOf(notification->GetUserInfo())
                                                               : nullptr;
                            }),
    kLocalNotification.Call("set_userInfo", &SetUserInfo),
    kLocalNotification.Call("Destroy", &DestroyHolder),
    kLocalNotification.Call("InitWrapper",
                            [](ScriptingObjectPtr self)
                            {
                                // The field takes over the new object's reference, which
                                // DestroyHolder later releases. Unlike the getters and setters,
                                // this call raises on a null self. Objects made by
                                // NewNotificationObject get their field filled there instead.
                                NativeRecordField<PlatformObject>(RequireNonNull(self)) =
                                    NewPlatformLocalNotification(LocalNotification());
                            }),
};

// RemoteNotification.

RemoteNotificationRecord* RecordOf(ScriptingObjectPtr self)
{
    // The field holds a plain C++ record here, not a reference-counted platform object, so it has
    // one owner, the managed object. It is null again once Destroy has run.
    return self != nullptr ? NativeRecordField<RemoteNotificationRecord>(self) : nullptr;
}

// The untyped parameter is the form in which CallOnMainThread passes its argument. The memory
// label must stay the one that RemoteNotificationAt allocates with.
void DeleteRecord(void* record)
{
    VEXEL_DELETE(static_cast<RemoteNotificationRecord*>(record), kMemDefault);
}

// One constant record with default values, shared by all remote notifications that have none of
// their own, so the getters need no null branch.
const RemoteNotificationRecord kNoRecord;

// The texts of a missing record are therefore converted from the default record's fields, where a
// local notification without its native part answers null.
const RemoteNotificationRecord& RecordOrNone(ScriptingObjectPtr self)
{
    const RemoteNotificationRecord* record = RecordOf(self);
    return record != nullptr ? *record : kNoRecord;
}

const ScriptingClassCalls kRemoteNotification("VexelEngine.RemoteNotification");

const ScriptingInternalCall kRemoteNotificationCalls[] = {
    kRemoteNotification.Call("get_alertBody", [](ScriptingObjectPtr self)
                             { return NewScriptingStringFromStd(RecordOrNone(self).alertBody); }),
    kRemoteNotification.Call("get_hasAction", [](ScriptingObjectPtr self)
                             { return static_cast<MonoBoolean>(RecordOrNone(self).hasAction); }),
    kRemoteNotification.Call("get_applicationIconBadgeNumber",
                             [](ScriptingObjectPtr self) { return RecordOrNone(self).badge; }),
    kRemoteNotification.Call("get_soundName", [](ScriptingObjectPtr self)
                             { return NewScriptingStringFromStd(RecordOrNone(self).soundName); }),
    kRemoteNotification.Call("get_userInfo",
                             [](ScriptingObjectPtr self) { return UserInfoOf(RecordOrNone(self).userInfo); }),
    kRemoteNotification.Call("Destroy",
                             [](ScriptingObjectPtr self)
                             {
                                 if (RemoteNotificationRecord* record = RecordOf(self))
                                 {
                                     // The field is cleared before the deletion is handed over.
                                     // From here on no getter can reach the record, and a second
                                     // Destroy finds null and does not delete it twice.
                                     NativeRecordField<RemoteNotificationRecord>(self) = nullptr;
                                     // Only the record's pointer is passed on, never self: the
                                     // managed object is being finalized and may be gone by the
                                     // time the deletion runs.
                                     CallOnMainThread(&DeleteRecord, record);
                                 }
                             }),
};

// NotificationServices.

// A managed object of the engine's class, made without running its constructor, holding the
// native pointer in its first field.
ScriptingObjectPtr NewNotificationObject(const char* className, void* native)
{
    ScriptingObjectPtr object = NewScriptingObject(GetEngineScriptingClass(className));
    // The pointer is stored untyped, so the caller must pair class and type correctly: a
    // PlatformObject for LocalNotification, a RemoteNotificationRecord for RemoteNotification. The
    // calls of each class read the field back as that type without a check.
    NativeRecordField<void>(object) = native;
    return object;
}

// The object takes the reference.
ScriptingObjectPtr WrapLocalNotification(PlatformObject* holder)
{
    // A value that is not a local notification is let go of at once, and the script receives an
    // object with an empty holder instead of null. Its getters then answer their defaults.
    if (GetPlatformLocalNotification(holder) == nullptr)
    {
        VexelNSObject_ReleaseObject(holder);
        holder = nullptr;
    }
    return NewNotificationObject("LocalNotification", holder);
}

void RequireIndex(int32_t index, int32_t count)
{
    // The count itself is already outside: with a count of 3, indices 0 to 2 pass while -1 and 3
    // raise. With a count of 0 every index raises.
    if (index < 0 || index >= count)
        RaiseVexelException("Index out of bounds.");
}

// The notification of a scripts' argument; a null argument raises.
LocalNotification* ArgumentNotification(ScriptingObjectPtr notification)
{
    // Only a null argument raises. An object whose holder is empty still gives null here, and the
    // callers must test for it.
    return NotificationOf(RequireNonNull(notification));
}

// Scheduling, presenting and cancelling share this body, with the platform function as the
// template argument. They receive the native notification as const, and an argument with an empty
// holder is passed over silently.
template <void (*Act)(const LocalNotification&)> void ActOnArgument(ScriptingObjectPtr notification)
{
    if (const LocalNotification* native = ArgumentNotification(notification))
        Act(*native);
}

ScriptingArrayPtr ScheduledNotifications()
{
    // The count is read once and sizes both the array and the loop, so the schedule must not
    // change in between; the loop dereferences each copy without a null test.
    const int32_t count = GetScheduledLocalNotificationCount();
    ScriptingArrayPtr array = NewScriptingArray(GetEngineScriptingClass("LocalNotification"), count);
    for (int32_t i = 0; i < count; ++i)
    {
        const std::unique_ptr<LocalNotification> copy = CopyScheduledLocalNotification(i);
        // The element is built from the copy's contents, so a script that changes it leaves the
        // schedule as it was. The new holder's reference goes to the managed object, and the copy
        // itself is freed at the end of each round.
        SetScriptingArrayObjectElement(array, i, WrapLocalNotification(NewPlatformLocalNotification(*copy)));
    }
    return array;
}

ScriptingObjectPtr RemoteNotificationAt(int32_t index)
{
    RequireIndex(index, GetRemoteNotificationCount());
    PlatformObject* payload = CopyRemoteNotification(index);
    // Parsing must come before the payload is released below. The record is what the managed
    // object keeps, and it is deleted later through the Destroy row.
    RemoteNotificationRecord* record =
        VEXEL_NEW(RemoteNotificationRecord, kMemDefault, ParseRemoteNotificationPayload(payload));
    VexelNSObject_ReleaseObject(payload);
    return NewNotificationObject("RemoteNotification", record);
}

const ScriptingClassCalls kNotificationServices("VexelEngine.NotificationServices");

const ScriptingInternalCall kNotificationServicesCalls[] = {
    kNotificationServices.Call("get_localNotificationCount", &GetLocalNotificationCount),
    // The entry's copy: the script may change it without touching the list.
    kNotificationServices.Call("GetLocalNotification",
                               [](int32_t index)
                               {
                                   RequireIndex(index, GetLocalNotificationCount());
                                   PlatformObject* entry = CopyLocalNotification(index);
                                   // Two steps with different results: the first gives a reference
                                   // to the list's entry, the second a separate object with the
                                   // same value. The entry's reference is released only after the
                                   // copy has been made, and the copy's goes to the wrapper.
                                   PlatformObject* copy = CopyPlatformValue(entry);
                                   VexelNSObject_ReleaseObject(entry);
                                   return WrapLocalNotification(copy);
                               }),
    kNotificationServices.Call("ScheduleLocalNotification", &ActOnArgument<&ScheduleLocalNotification>),
    kNotificationServices.Call("PresentLocalNotificationNow", &ActOnArgument<&PresentLocalNotificationNow>),
    kNotificationServices.Call("CancelLocalNotification", &ActOnArgument<&CancelLocalNotification>),
    kNotificationServices.Call("CancelAllLocalNotifications", &CancelAllLocalNotifications),
    kNotificationServices.Call("get_scheduledLocalNotifications", &ScheduledNotifications),
    kNotificationServices.Call("get_remoteNotificationCount", &GetRemoteNotificationCount),
    kNotificationServices.Call("GetRemoteNotification", &RemoteNotificationAt),
    kNotificationServices.Call("ClearLocalNotifications", &ClearLocalNotifications),
    kNotificationServices.Call("ClearRemoteNotifications", &ClearRemoteNotifications),
    kNotificationServices.Call("RegisterForRemoteNotificationTypes", &RegisterForRemoteNotifications),
    kNotificationServices.Call("UnregisterForRemoteNotifications", &UnregisterForRemoteNotifications),
    kNotificationServices.Call("get_enabledRemoteNotificationTypes", &GetEnabledRemoteNotificationTypes),
    kNotificationServices.Call("get_deviceToken",
                               []() -> ScriptingArrayPtr
                               {
                                   // Scripts get null, not an empty array, until a device token
                                   // has arrived, so they can poll this property while
                                   // registration is under way.
                                   if (!HasRemoteNotificationDeviceToken())
                                       return nullptr;
                                   // The span only views the registration's bytes. The managed
                                   // array is built from it at once, and the view is not kept.
                                   const std::span<const uint8_t> token = GetRemoteNotificationDeviceToken();
                                   return NewScriptingByteArray(token.data(), token.size());
                               }),
    kNotificationServices.Call("get_registrationError",
                               []() -> ScriptingStringPtr
                               {
                                   const core::string& error = GetRemoteNotificationRegistrationError();
                                   // An empty text is how the registration says that there is no
                                   // error; scripts see that as null.
                                   return error.empty() ? nullptr : NewScriptingStringFromStd(error);
                               }),
};
} // namespace

void AddNotificationInternalCalls()
{
    AddScriptingInternalCalls(kLocalNotificationCalls);
    AddScriptingInternalCalls(kRemoteNotificationCalls);
    AddScriptingInternalCalls(kNotificationServicesCalls);
}
