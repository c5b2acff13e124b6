#pragma once

#include "Runtime/Audio/Kit/KitMemory.h"
#include "Runtime/Audio/Kit/SignalCapture.h"

namespace vexel::kit
{
class System;
class Sound;
class ChannelGroup;
class Channel;
class DSP;

// A handle to one play of a sound. It names a voice slot and the play that started it
// (a generation count), never the slot's memory: once that play ended (or was stopped) or
// its slot was taken by another play, every call answers kErrInvalidHandle (36).
// Handles carry no data; the kit resolves the pointer value itself.
class Channel
{
public:
    Result stop();
    Result setPaused(bool paused);
    Result getPaused(bool* paused);
    Result setVolume(float volume);
    Result getVolume(float* volume);
    Result setFrequency(float frequency);
    Result getFrequency(float* frequency);
    Result setPan(float pan);
    Result getPan(float* pan);
    // Start or end on the DSP clock (output samples since start).
    Result setDelay(DelayType type, uint64_t clock);
    Result getDelay(DelayType type, uint64_t* clock);
    Result setMute(bool mute);
    Result getMute(bool* mute);
    // 0 most important .. 256 least; a full system replaces its highest number.
    Result setPriority(int priority);
    Result getPriority(int* priority);
    Result setPosition(unsigned int position, TimeUnit unit);
    Result getPosition(unsigned int* position, TimeUnit unit);
    // Send level to the reverb bus in millibels; -10000 sends nothing.
    Result setReverbLevel(int room);
    Result getReverbLevel(int* room);
    Result setChannelGroup(ChannelGroup* group);
    Result getChannelGroup(ChannelGroup** group);
    Result set3DAttributes(const Vector* position, const Vector* velocity);
    Result get3DAttributes(Vector* position, Vector* velocity);
    Result set3DMinMaxDistance(float minDistance, float maxDistance);
    Result get3DMinMaxDistance(float* minDistance, float* maxDistance);
    Result set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume);
    Result set3DConeOrientation(const Vector* orientation);
    Result get3DConeOrientation(Vector* orientation);
    Result set3DSpread(float degrees);
    Result set3DPanLevel(float level);
    Result set3DDopplerLevel(float level);
    Result isPlaying(bool* playing);
    Result getCurrentSound(Sound** sound);
    Result setMode(Mode mode);
    Result getMode(Mode* mode);
    Result setUserData(void* data);
    Result getUserData(void** data);
    Result getWaveData(float* values, int count, int channel);
    Result getSpectrum(float* values, int count, int channel, DspWindow window);

    Channel() = delete;
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;
};

// One slot of the system (kit internal). A voice is reused by later plays; the caller
// only ever holds a `Channel` handle naming the slot and the play that started it. A
// voice's state belongs to the mixer lock: the handle's calls, the plays, the update and
// the mixer take it.
class Voice
{
public:
    // Mixer: adds this voice's next `frames` into `out` and its send into `reverb`.
    void Render(uint64_t clock, unsigned int frames, int channels, float* out, float* reverb, float* scratch);
    // System::update and the plays: the 3-D gain, pan and rate from the listener.
    void Update3D();

private:
    friend class System;
    friend class ChannelGroup;
    friend class Channel;
    struct Gains
    {
        float all;
        float left;
        float right;
    };
    struct SoundBlock;

    bool Live() const { return m_Sound != nullptr || m_Generator != nullptr; }
    Channel* Handle() const;
    void Start(Sound* sound, ChannelGroup* group, bool paused);
    // A unit as the voice's source: its output of a silent block, at the output rate.
    void StartGenerator(DSP* generator, ChannelGroup* group, bool paused);
    // A new play in the slot: every setting back to its default, the slot, the generation
    // and the capture's memory kept.
    void Restart(ChannelGroup* group, bool paused);
    // The volume, mute, pan and 3-D gain as the gain of all channels and of left and right.
    Gains MixGains() const;
    // The sound's frames of one block into `scratch`; true when the play ended in it.
    bool RenderSound(uint64_t clock, unsigned int frames, int channels, float* scratch);
    // The common case of the mixer: float samples in memory, away from the sound's last
    // frame and the end clock, from frame `f` on; answers the frame it stopped at.
    unsigned int RenderFloatRun(const SoundBlock& block, uint64_t clock, unsigned int f, unsigned int frames,
                                int channels, float* scratch);
    // Frame `f` by the general path; false when the play ends (its last frame, or a read failed).
    bool RenderFrame(const SoundBlock& block, unsigned int f, int channels, float* scratch);
    void RenderGenerator(uint64_t clock, unsigned int frames, int channels, float* out, float* reverb,
                         float* scratch);
    // The rendered block into the mix and the reverb send, the capture, and the end of the play.
    void Deliver(unsigned int frames, int channels, float* out, float* reverb, const float* scratch,
                 bool ended);
    void End();

    System* m_System = nullptr;
    Sound* m_Sound = nullptr;   // null while the slot is free (or plays a unit)
    DSP* m_Generator = nullptr; // the unit a voice without a sound plays
    ChannelGroup* m_Group = nullptr;
    Mode m_Mode = 0;
    bool m_Paused = false;
    bool m_Mute = false;
    float m_Volume = 1.0f;
    float m_Frequency = 0.0f;
    float m_Pan = 0.0f;
    int m_Priority = 128;
    int m_ReverbRoom = 0;
    double m_Position = 0.0;
    uint64_t m_StartClock = 0;
    uint64_t m_EndClock = 0;
    void* m_UserData = nullptr;
    int m_Slot = 0;
    uint32_t m_Generation = 1; // bumped whenever the voice ends

    Vector m_Position3D;
    Vector m_Velocity3D;
    Vector m_ConeOrientation{0, 0, 1};
    float m_MinDistance = 1.0f;
    float m_MaxDistance = 10000.0f;
    float m_ConeInside = 360.0f;
    float m_ConeOutside = 360.0f;
    float m_ConeOutsideVolume = 1.0f;
    float m_Spread = 0.0f;
    float m_PanLevel = 1.0f;
    float m_DopplerLevel = 1.0f;
    // Set by Update3D, read by the mixer.
    float m_Gain3D = 1.0f;
    float m_Pan3D = 0.0f;
    float m_Doppler = 1.0f;

    SignalCapture m_Capture;
};
} // namespace vexel::kit
