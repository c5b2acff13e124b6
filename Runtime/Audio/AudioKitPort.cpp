/*
 * Forwards calls to the audio kit, each behind a question to the virtual Before hook. The hook
 * gets the call's identifier and up to two numbers; kOk lets the call through, and any other
 * result goes straight back to the caller. The class keeps no state of its own, so order and
 * lifetime of the systems and groups passed in are the caller's concern.
 */
#include "Runtime/Audio/AudioKitPort.h"

using namespace vexel::kit;

Result AudioKitPort::DebugLevel(int level)
{
    const Result r = Before(KitCall::DebugLevel, level, 0);
    // The pattern for the whole class: the hook's refusal is returned as if the kit had given it,
    // so callers need a single error path.
    return r != kOk ? r : Debug_SetLevel(level);
}

Result AudioKitPort::CreateSystem(System** system)
{
    const Result r = Before(KitCall::CreateSystem, 0, 0);
    // When refused, *system is not written, so the caller must not read it without checking the
    // result. The same holds for the other calls with out parameters.
    return r != kOk ? r : System::Create(system);
}

Result AudioKitPort::NumDrivers(System& system, int* count)
{
    const Result r = Before(KitCall::NumDrivers, 0, 0);
    return r != kOk ? r : system.getNumDrivers(count);
}

Result AudioKitPort::SetOutput(System& system, OutputType output)
{
    const Result r = Before(KitCall::SetOutput, output, 0);
    return r != kOk ? r : system.setOutput(output);
}

Result AudioKitPort::GetDriver(System& system, int* driver)
{
    const Result r = Before(KitCall::GetDriver, 0, 0);
    return r != kOk ? r : system.getDriver(driver);
}

Result AudioKitPort::DriverCaps(System& system, int driver, Caps* caps, SpeakerMode* controlPanelMode)
{
    const Result r = Before(KitCall::DriverCaps, driver, 0);
    // Two of the kit's outputs are passed as null; the caller gets only the caps and the control
    // panel's speaker mode.
    return r != kOk ? r : system.getDriverCaps(driver, caps, nullptr, nullptr, controlPanelMode);
}

Result AudioKitPort::SetSpeakerMode(System& system, SpeakerMode mode)
{
    const Result r = Before(KitCall::SetSpeakerMode, mode, 0);
    return r != kOk ? r : system.setSpeakerMode(mode);
}

Result AudioKitPort::SetDSPBufferSize(System& system, unsigned int length, int count)
{
    const Result r = Before(KitCall::SetDSPBufferSize, length, count);
    return r != kOk ? r : system.setDSPBufferSize(length, count);
}

Result AudioKitPort::Init(System& system, int channels, InitFlags flags, void* data)
{
    // The hook sees the channel count and flags; the data pointer goes only to the kit.
    const Result r = Before(KitCall::Init, channels, flags);
    return r != kOk ? r : system.init(channels, flags, data);
}

Result AudioKitPort::StreamBufferSize(System& system, unsigned int size, TimeUnit unit)
{
    const Result r = Before(KitCall::StreamBufferSize, size, unit);
    return r != kOk ? r : system.setStreamBufferSize(size, unit);
}

Result AudioKitPort::SetCallback(System& system, SystemCallback callback)
{
    // The hook gets zeros, so it can tell that a callback is being set but not which one.
    const Result r = Before(KitCall::SetCallback, 0, 0);
    return r != kOk ? r : system.setCallback(callback);
}

// The callback type needs its full name because the method of the same name hides it inside the
// class.
Result AudioKitPort::RolloffCallback(System& system, vexel::kit::RolloffCallback callback)
{
    const Result r = Before(KitCall::RolloffCallback, 0, 0);
    return r != kOk ? r : system.set3DRolloffCallback(callback);
}

Result AudioKitPort::MasterGroup(System& system, ChannelGroup** group)
{
    const Result r = Before(KitCall::MasterGroup, 0, 0);
    return r != kOk ? r : system.getMasterChannelGroup(group);
}

Result AudioKitPort::CreateGroup(System& system, const char* name, ChannelGroup** group)
{
    const Result r = Before(KitCall::CreateGroup, 0, 0);
    return r != kOk ? r : system.createChannelGroup(name, group);
}

Result AudioKitPort::AddGroup(ChannelGroup& parent, ChannelGroup& child)
{
    const Result r = Before(KitCall::AddGroup, 0, 0);
    return r != kOk ? r : parent.addGroup(&child);
}

Result AudioKitPort::Close(System& system)
{
    // A refused close leaves the system open, since the kit was not reached.
    const Result r = Before(KitCall::Close, 0, 0);
    return r != kOk ? r : system.close();
}

Result AudioKitPort::SetSoftwareFormat(System& system, int rate)
{
    const Result r = Before(KitCall::SetSoftwareFormat, rate, 0);
    // Only the rate varies; the sample format, resampler and remaining arguments are fixed here,
    // and the hook is told the rate alone.
    return r != kOk ? r : system.setSoftwareFormat(rate, kFormatPcm16, 0, 8, kResamplerLinear);
}

Result AudioKitPort::SetDriver(System& system, int driver)
{
    const Result r = Before(KitCall::SetDriver, driver, 0);
    return r != kOk ? r : system.setDriver(driver);
}

Result AudioKitPort::CreateSound(System& system, const char* nameOrData, Mode mode, CreateSoundExInfo* info,
                                 Sound** sound)
{
    // The info is optional, so its sound type is read only when present. The hook sees 0 both for
    // a null info and for a suggested type of 0.
    const Result r = Before(KitCall::CreateSound, mode, info ? info->suggestedsoundtype : 0);
    return r != kOk ? r : system.createSound(nameOrData, mode, info, sound);
}
