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
// only ever holds a `Channel` handle naming the slot and the play that started it.
class Voice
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

    // Mixer: adds this voice's next `frames` into `out` and its send into `reverb`.
    void Render(uint64_t clock, unsigned int frames, int channels, float* out, float* reverb, float* scratch);
    // Main thread, System::update: the 3-D gain, pan and rate from the listener.
    void Update3D();

private:
    friend class System;
    friend class ChannelGroup;
    bool Live() const { return sound_ != nullptr || generator_ != nullptr; }
    Channel* Handle() const;
    void Start(Sound* sound, ChannelGroup* group, bool paused);
    // A unit as the voice's source: its output of a silent block, at the output rate.
    void StartGenerator(DSP* generator, ChannelGroup* group, bool paused);
    void RenderGenerator(uint64_t clock, unsigned int frames, int channels, float* out, float* reverb,
                         float* scratch);
    void End();

    System* system_ = nullptr;
    Sound* sound_ = nullptr;   // null while the slot is free (or plays a unit)
    DSP* generator_ = nullptr; // the unit a voice without a sound plays
    ChannelGroup* group_ = nullptr;
    Mode mode_ = 0;
    bool paused_ = false;
    bool mute_ = false;
    float volume_ = 1.0f;
    float frequency_ = 0.0f;
    float pan_ = 0.0f;
    int priority_ = 128;
    int reverbRoom_ = 0;
    double position_ = 0.0;
    uint64_t startClock_ = 0;
    uint64_t endClock_ = 0;
    void* userData_ = nullptr;
    int slot_ = 0;
    uint32_t generation_ = 1; // bumped whenever the voice ends

    Vector position3D_;
    Vector velocity3D_;
    Vector coneOrientation_{0, 0, 1};
    float minDistance_ = 1.0f;
    float maxDistance_ = 10000.0f;
    float coneInside_ = 360.0f;
    float coneOutside_ = 360.0f;
    float coneOutsideVolume_ = 1.0f;
    float spread_ = 0.0f;
    float panLevel_ = 1.0f;
    float dopplerLevel_ = 1.0f;
    // Set by Update3D, read by the mixer.
    float gain3D_ = 1.0f;
    float pan3D_ = 0.0f;
    float doppler_ = 1.0f;

    SignalCapture capture_;
};
} // namespace vexel::kit
