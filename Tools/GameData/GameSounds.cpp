#include "Tools/GameData/GameSounds.h"

#include "Tools/GameData/GameKinds.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace gamedata
{
namespace
{
constexpr double kSoundPi = 3.14159265358979323846;

enum class Waveform
{
    Sine,
    Square,
    Triangle,
    Saw
};

double Oscillator(Waveform wave, double phase)
{
    const double p = phase - std::floor(phase);
    switch (wave)
    {
    case Waveform::Sine:
        return std::sin(2 * kSoundPi * p);
    case Waveform::Square:
        return p < 0.5 ? 0.6 : -0.6;
    case Waveform::Triangle:
        return 4 * std::fabs(p - 0.5) - 1;
    default:
        return (2 * p - 1) * 0.7;
    }
}

// A buffer of samples the voices add into.
class Synth
{
public:
    explicit Synth(double seconds) : m_Samples(static_cast<size_t>(seconds * kSoundRate), 0.0f) {}

    // A tone gliding from one frequency to another, a short attack and an exponential decay
    // (decay: seconds to fall to about a third; 0 holds to a short release at the end).
    void Tone(double start, double length, double from, double to, Waveform wave, double amplitude,
              double decay = 0)
    {
        double phase = 0;
        const size_t first = static_cast<size_t>(start * kSoundRate);
        const size_t count = static_cast<size_t>(length * kSoundRate);
        for (size_t i = 0; i < count && first + i < m_Samples.size(); ++i)
        {
            const double t = static_cast<double>(i) / kSoundRate;
            const double frequency = from + (to - from) * (t / length);
            phase += frequency / kSoundRate;
            double envelope = std::min(1.0, t / 0.004) * std::min(1.0, (length - t) / 0.01);
            if (decay > 0)
                envelope *= std::exp(-t / decay);
            m_Samples[first + i] += static_cast<float>(amplitude * envelope * Oscillator(wave, phase));
        }
    }

    // Noise from a fixed seed through a one-pole low-pass (smooth 0..1: 0 is white noise).
    void Noise(double start, double length, double amplitude, uint32_t seed, double smooth, double decay = 0)
    {
        uint32_t state = seed * 2654435761u + 12345u;
        double filtered = 0;
        const size_t first = static_cast<size_t>(start * kSoundRate);
        const size_t count = static_cast<size_t>(length * kSoundRate);
        for (size_t i = 0; i < count && first + i < m_Samples.size(); ++i)
        {
            state = state * 1664525u + 1013904223u;
            const double white = (state >> 8) / 8388608.0 - 1.0;
            filtered = filtered * smooth + white * (1 - smooth);
            const double t = static_cast<double>(i) / kSoundRate;
            double envelope = std::min(1.0, t / 0.002) * std::min(1.0, (length - t) / 0.01);
            if (decay > 0)
                envelope *= std::exp(-t / decay);
            m_Samples[first + i] += static_cast<float>(amplitude * envelope * filtered);
        }
    }

    // The samples, scaled down only where they would clip.
    std::vector<float> Take()
    {
        float peak = 0;
        for (float s : m_Samples)
            peak = std::max(peak, std::fabs(s));
        if (peak > 0.95f)
            for (float& s : m_Samples)
                s *= 0.95f / peak;
        return std::move(m_Samples);
    }

private:
    std::vector<float> m_Samples;
};

double NoteFrequency(int semitonesFromA4)
{
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

std::vector<float> Hit()
{
    Synth s(0.16);
    s.Noise(0, 0.12, 0.6, 1, 0.3, 0.03);
    s.Tone(0, 0.16, 140, 55, Waveform::Sine, 0.7, 0.05);
    return s.Take();
}

std::vector<float> Coin(int variant)
{
    const double lift = std::pow(2.0, variant / 12.0 * 2);
    Synth s(0.3);
    s.Tone(0, 0.07, 988 * lift, 988 * lift, Waveform::Square, 0.35);
    s.Tone(0.07, 0.22, 1319 * lift, 1319 * lift, Waveform::Square, 0.35, 0.08);
    return s.Take();
}

std::vector<float> Button()
{
    Synth s(0.08);
    s.Tone(0, 0.08, 700, 560, Waveform::Sine, 0.6, 0.025);
    return s.Take();
}

// Notes one after another (semitones from A4), each `step` seconds, the last held.
std::vector<float> Arpeggio(std::initializer_list<int> notes, double step, Waveform wave, double hold)
{
    Synth s(step * notes.size() + hold);
    double at = 0;
    size_t index = 0;
    for (int note : notes)
    {
        const bool last = ++index == notes.size();
        const double length = last ? step + hold : step * 1.5;
        s.Tone(at, length, NoteFrequency(note), NoteFrequency(note), wave, 0.35, last ? hold * 0.5 : step);
        s.Tone(at, length, NoteFrequency(note + 12), NoteFrequency(note + 12), Waveform::Sine, 0.12,
               last ? hold * 0.4 : step);
        at += step;
    }
    return s.Take();
}

std::vector<float> Stage()
{
    Synth s(1.1);
    for (int i = 0; i < 8; ++i)
        s.Noise(i * 0.06, 0.05, 0.35, 40 + i, 0.5, 0.02);
    for (int note : {3, 7, 10})
        s.Tone(0.5, 0.6, NoteFrequency(note), NoteFrequency(note), Waveform::Triangle, 0.3, 0.3);
    return s.Take();
}

std::vector<float> Burst()
{
    Synth s(0.5);
    s.Noise(0, 0.5, 0.5, 7, 0.6, 0.2);
    s.Tone(0, 0.45, 200, 820, Waveform::Saw, 0.3, 0.25);
    return s.Take();
}

std::vector<float> SkillA()
{
    Synth s(0.45);
    s.Tone(0, 0.45, 300, 1200, Waveform::Square, 0.3, 0.3);
    s.Tone(0.05, 0.4, 600, 2400, Waveform::Sine, 0.15, 0.3);
    return s.Take();
}

std::vector<float> SkillB()
{
    Synth s(0.7);
    s.Tone(0, 0.7, 90, 38, Waveform::Sine, 0.8, 0.3);
    s.Noise(0, 0.6, 0.5, 11, 0.8, 0.2);
    return s.Take();
}

std::vector<float> Cue()
{
    Synth s(0.4);
    s.Tone(0, 0.4, 880, 880, Waveform::Sine, 0.4, 0.15);
    s.Tone(0.08, 0.32, 1320, 1320, Waveform::Sine, 0.3, 0.12);
    return s.Take();
}

std::vector<float> Step(int variant)
{
    Synth s(0.08);
    s.Noise(0, 0.08, 0.7, 20 + variant, 0.85 + 0.03 * variant, 0.02);
    s.Tone(0, 0.06, 110 + 15 * variant, 70, Waveform::Sine, 0.4, 0.02);
    return s.Take();
}

// The voices: the four walking kinds' (a pitch and wave each, the third deep, the fourth
// ringing) and the boss's (4), deep.
std::vector<float> MonsterHit(int kind)
{
    static const double kPitch[] = {520, 1250, 160, 720, 110};
    static const Waveform kWave[] = {Waveform::Sine, Waveform::Triangle, Waveform::Square, Waveform::Saw,
                                     Waveform::Square};
    Synth s(0.2);
    s.Tone(0, 0.18, kPitch[kind] * 1.2, kPitch[kind], kWave[kind], 0.4, 0.07);
    s.Noise(0, 0.05, 0.3, 60 + kind, 0.2, 0.015);
    if (kind == 3)
        s.Tone(0, 0.2, 2100, 2100, Waveform::Sine, 0.15, 0.08);
    return s.Take();
}

std::vector<float> MonsterDeath(int kind)
{
    static const double kPitch[] = {600, 1400, 180, 800, 130};
    Synth s(0.6);
    s.Tone(0, 0.55, kPitch[kind], kPitch[kind] * 0.3, kind == 1 ? Waveform::Triangle : Waveform::Square, 0.35,
           0.25);
    s.Noise(0.05, 0.4, 0.25, 80 + kind, 0.7, 0.15);
    return s.Take();
}

// Four bars at 120 beats a minute in A minor (A, F, C, G): kick on the beats, hats on the
// eighths, a bass of eighths and a melody; every note ends inside the loop, so it repeats
// without a seam.
std::vector<float> BattleMusic()
{
    constexpr double kBeat = 0.5;
    Synth s(16 * kBeat);
    const int roots[] = {-24, -28, -21, -26};
    const int melody[] = {0, 3, 7,  3, 12, 10, 7,  5, -4, 0, 5, 0, 3, 7, 10, 7,
                          3, 7, 12, 7, 15, 12, 10, 7, -2, 2, 5, 2, 7, 5, 2,  -2};
    for (int beat = 0; beat < 16; ++beat)
    {
        const double at = beat * kBeat;
        s.Tone(at, 0.2, 130, 45, Waveform::Sine, 0.55, 0.06);
        s.Noise(at + kBeat / 2, 0.05, 0.12, 100 + beat, 0.0, 0.012);
        if (beat % 2 == 1)
            s.Noise(at, 0.15, 0.25, 200 + beat, 0.4, 0.05);
    }
    for (int eighth = 0; eighth < 32; ++eighth)
    {
        const double at = eighth * kBeat / 2;
        const int root = roots[eighth / 8];
        s.Tone(at, kBeat / 2 * 0.9, NoteFrequency(root + (eighth % 2) * 12),
               NoteFrequency(root + (eighth % 2) * 12), Waveform::Square, 0.18, 0.12);
        s.Tone(at, kBeat / 2 * 0.95, NoteFrequency(melody[eighth]), NoteFrequency(melody[eighth]),
               Waveform::Triangle, 0.22, 0.2);
    }
    return s.Take();
}

void Put32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void Put16(std::string& out, uint16_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void AppendPage(std::string& out, const ogg_page& page)
{
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

std::string SoundLower(std::string text)
{
    for (char& ch : text)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    return text;
}
} // namespace

std::string EncodeWav16(const std::vector<float>& samples, int rate)
{
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1); // integer PCM
    Put16(out, 1); // mono
    Put32(out, static_cast<uint32_t>(rate));
    Put32(out, static_cast<uint32_t>(rate * 2));
    Put16(out, 2);
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (float sample : samples)
    {
        const long value = std::lround(std::clamp(static_cast<double>(sample), -1.0, 1.0) * 32767.0);
        Put16(out, static_cast<uint16_t>(static_cast<int16_t>(value)));
    }
    return out;
}

bool EncodeOggVorbis(const std::vector<float>& samples, int rate, std::string& out)
{
    out.clear();
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, rate, 0.3f) != 0)
    {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "VexelGameData");
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // A fixed serial number: the same samples give the same file.
    ogg_stream_init(&stream, 0x56584c31);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(out, page);

    constexpr size_t kChunk = 1024;
    size_t fed = 0;
    bool ended = false;
    while (!ended)
    {
        const size_t count = std::min(kChunk, samples.size() - fed);
        if (count > 0)
        {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            std::memcpy(buffer[0], samples.data() + fed, count * sizeof(float));
            fed += count;
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0)
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                {
                    AppendPage(out, page);
                    if (ogg_page_eos(&page) != 0)
                        ended = true;
                }
            }
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return !out.empty();
}

bool BuildGameSounds(std::vector<SoundClip>& out, std::string& error)
{
    out.clear();
    auto wav = [&](const std::string& path, const std::vector<float>& samples) {
        out.push_back({path, false, EncodeWav16(samples, kSoundRate)});
    };
    wav("Sounds/hit", Hit());
    for (int i = 0; i < 3; ++i)
        wav("Sounds/Coins/coin_" + std::to_string(i), Coin(i));
    wav("Sounds/button", Button());
    wav("Sounds/records", Arpeggio({3, 7, 10, 15}, 0.09, Waveform::Triangle, 0.35));
    wav("Sounds/title", Arpeggio({-2, 3, 7, 10, 15}, 0.12, Waveform::Square, 0.6));
    wav("Sounds/stage", Stage());
    wav("Sounds/Character/burst", Burst());
    wav("Sounds/Character/skill_a", SkillA());
    wav("Sounds/Character/skill_b", SkillB());
    wav("Sounds/Character/cue", Cue());
    for (int i = 0; i < 4; ++i)
        wav("Sounds/Character/steps/step_" + std::to_string(i), Step(i));
    // Past the fourth walking kind the voices start again from the first.
    const GameKinds& kinds = GameKindTable();
    for (int kind = 0; kind <= kinds.BossKind(); ++kind)
    {
        const int voice = kind == kinds.BossKind() ? 4 : kind % 4;
        const std::string path = std::string(kMonsterSoundsFolder) + KindSoundName(kinds.names[kind]);
        wav(path + "_hit", MonsterHit(voice));
        wav(path + "_death", MonsterDeath(voice));
    }
    SoundClip music{kMusicPath, true, ""};
    if (!EncodeOggVorbis(BattleMusic(), kSoundRate, music.bytes))
    {
        error = "the Vorbis encoder refused the battle music";
        return false;
    }
    out.push_back(std::move(music));
    return true;
}

void DescribeGameSounds(const std::vector<SoundClip>& clips, GeneratedAssets& out)
{
    out = GeneratedAssets();
    std::string& text = out.assets;
    text += "# The game's sounds. Written by VexelGameData; do not edit.\n";
    text += std::string("file \"") + kGameSoundsFile + "\"\n\n";
    int index = 0;
    for (const SoundClip& clip : clips)
    {
        const std::string name = clip.resourcePath.substr(clip.resourcePath.rfind('/') + 1);
        const std::string file = std::string(kSoundFilesFolder) + "/" +
                                 clip.resourcePath.substr(clip.resourcePath.find('/') + 1) +
                                 (clip.vorbis ? ".ogg" : ".wav");
        const std::string label = "clip" + std::to_string(index++);
        out.files.emplace_back(file, clip.bytes);
        // Both kinds are decoded whole when loaded; the clips play without position.
        text += "object AudioClip " + label + "\n";
        text += "    m_Name = \"" + name + "\"\n";
        text += "    m_Type = " + std::string(clip.vorbis ? "14" : "20") + "\n";
        text += "    m_3D = false\n";
        text += "    m_Stream = 0\n";
        text += "    m_AudioData = file \"" + file + "\"\n\n";
        out.resources.emplace_back(SoundLower(clip.resourcePath),
                                   std::string("&\"") + kGameSoundsFile + "\":" + label);
    }
}
} // namespace gamedata
