#pragma once

// The audio manager's way into the kit. Every call the manager makes of the kit system goes
// through here, so a test can watch the calls and make any one of them fail. Main thread.

#include <cstdint>

#include "Runtime/Audio/Kit/System.h"

enum class KitCall
{
    DebugLevel,
    CreateSystem,
    NumDrivers,
    SetOutput,
    GetDriver,
    DriverCaps,
    SetSpeakerMode,
    SetDSPBufferSize,
    Init,
    StreamBufferSize,
    SetCallback,
    RolloffCallback,
    MasterGroup,
    CreateGroup,
    AddGroup,
    Close,
    SetSoftwareFormat,
    SetDriver,
    CreateSound,
};

class AudioKitPort
{
public:
    virtual ~AudioKitPort() = default;

    // Asked before each call with up to two of its arguments; a non-zero answer is returned
    // in place of the kit's and the kit is not called.
    virtual vexel::kit::Result Before(KitCall, int64_t, int64_t) { return vexel::kit::kOk; }

    vexel::kit::Result DebugLevel(int level);
    vexel::kit::Result CreateSystem(vexel::kit::System** system);
    virtual vexel::kit::Result NumDrivers(vexel::kit::System& system, int* count);
    vexel::kit::Result SetOutput(vexel::kit::System& system, vexel::kit::OutputType output);
    vexel::kit::Result GetDriver(vexel::kit::System& system, int* driver);
    virtual vexel::kit::Result DriverCaps(vexel::kit::System& system, int driver, vexel::kit::Caps* caps,
                                          vexel::kit::SpeakerMode* controlPanelMode);
    vexel::kit::Result SetSpeakerMode(vexel::kit::System& system, vexel::kit::SpeakerMode mode);
    vexel::kit::Result SetDSPBufferSize(vexel::kit::System& system, unsigned int length, int count);
    vexel::kit::Result Init(vexel::kit::System& system, int channels, vexel::kit::InitFlags flags,
                            void* data);
    vexel::kit::Result StreamBufferSize(vexel::kit::System& system, unsigned int size,
                                        vexel::kit::TimeUnit unit);
    vexel::kit::Result SetCallback(vexel::kit::System& system, vexel::kit::SystemCallback callback);
    vexel::kit::Result RolloffCallback(vexel::kit::System& system, vexel::kit::RolloffCallback callback);
    vexel::kit::Result MasterGroup(vexel::kit::System& system, vexel::kit::ChannelGroup** group);
    vexel::kit::Result CreateGroup(vexel::kit::System& system, const char* name,
                                   vexel::kit::ChannelGroup** group);
    vexel::kit::Result AddGroup(vexel::kit::ChannelGroup& parent, vexel::kit::ChannelGroup& child);
    vexel::kit::Result Close(vexel::kit::System& system);
    vexel::kit::Result SetSoftwareFormat(vexel::kit::System& system, int rate);
    vexel::kit::Result SetDriver(vexel::kit::System& system, int driver);
    virtual vexel::kit::Result CreateSound(vexel::kit::System& system, const char* nameOrData,
                                           vexel::kit::Mode mode, vexel::kit::CreateSoundExInfo* info,
                                           vexel::kit::Sound** sound);
};
