#pragma once

#include "Tools/GameData/GameSheets.h"

#include <string>
#include <vector>

// The game's sounds synthesised from code with fixed seeds: the effects as 16-bit mono WAV
// clips and the battle music as an Ogg Vorbis loop (libvorbisenc), each an audio clip under
// the resource path the scripts load.
namespace gamedata
{
struct SoundClip
{
    // The clip's resource path, as the scripts name it.
    std::string resourcePath;
    bool vorbis = false;
    // The encoded file.
    std::string bytes;
};

inline constexpr const char* kGameSoundsFile = "GameSounds.assets";
inline constexpr const char* kSoundFilesFolder = "Game/Sounds";
inline constexpr int kSoundRate = 22050;
inline constexpr const char* kMusicPath = "Sounds/music_battle";
// A kind's sounds are "<folder><sound name>_hit" and "_death" (GameKinds.h).
inline constexpr const char* kMonsterSoundsFolder = "Sounds/Monsters/";

// Synthesises and encodes every clip. False with error set when the music cannot be encoded.
bool BuildGameSounds(std::vector<SoundClip>& out, std::string& error);

// The clips as audio clip assets of "GameSounds.assets" and their files under Game/Sounds/.
void DescribeGameSounds(const std::vector<SoundClip>& clips, GeneratedAssets& out);

// Samples in -1..1 as a RIFF WAVE file of 16-bit mono PCM.
std::string EncodeWav16(const std::vector<float>& samples, int rate);
// Samples in -1..1 as a mono Ogg Vorbis file. False when the encoder refuses.
bool EncodeOggVorbis(const std::vector<float>& samples, int rate, std::string& out);
} // namespace gamedata
