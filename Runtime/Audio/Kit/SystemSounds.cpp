// Sounds: creation from each kind of source (the caller's PCM callbacks, the caller's file
// callbacks, memory, a file region), their layouts and decodes, and their release.

#include "Runtime/Audio/Kit/System.h"

#include "Runtime/Audio/Kit/Decoders.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vexel::kit
{
namespace
{
// A unicode sound name back to the bytes the file system takes.
std::string Utf16ToUtf8(const char16_t* text)
{
    std::string out;
    for (; *text; ++text)
    {
        uint32_t c = *text;
        // Looking at text[1] is within bounds because the current unit is not the terminator; at
        // the end of the text it reads the terminator, which fails the test.
        if (c >= 0xD800 && c < 0xDC00 && text[1] >= 0xDC00 && text[1] < 0xE000)
        {
            // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200
            // = 0x1F600. The extra step below skips the second half.
            c = 0x10000 + ((c - 0xD800) << 10) + (uint32_t(text[1]) - 0xDC00);
            ++text;
        }
        if (c < 0x80)
        {
            out += char(c);
        }
        else if (c < 0x800)
        {
            // Two bytes, for example E9 becomes C3 A9.
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            // Three bytes, for example 20AC becomes E2 82 AC.
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
        else
        {
            // Four bytes, for example 1F600 becomes F0 9F 98 80.
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A sound given in memory: the reader never reads past the block.
struct MemoryBlock
{
    const uint8_t* data;
    uint64_t size;
};

bool MemoryRead(void* context, uint64_t offset, void* buffer, size_t size)
{
    const MemoryBlock* block = static_cast<const MemoryBlock*>(context);
    // Comparing with the remaining size avoids the sum offset + size, which could wrap. In a block
    // of 100 bytes, a read of 20 at offset 90 fails because only 10 remain.
    if (offset > block->size || size > block->size - offset)
    {
        return false;
    }
    std::memcpy(buffer, block->data + offset, size);
    return true;
}

bool FileRead(void* context, uint64_t offset, void* buffer, size_t size)
{
    const int fd = *static_cast<int*>(context);
    // pread leaves the descriptor's own position alone, so reads do not depend on each other's
    // order. A short read, such as one past the end of the file, counts as a failure.
    return ::pread(fd, buffer, size, off_t(offset)) == ssize_t(size);
}

// Types with a decoder in this kit.
bool HasDecoder(SoundType type)
{
    // An unknown type passes because CompressedTypeOf then judges the sound by its first bytes.
    return type == kSoundTypeWav || type == kSoundTypeRaw || type == kSoundTypeUnknown ||
           IsCompressedType(type);
}
} // namespace

Result System::createStream(const char* nameOrData, Mode mode, CreateSoundExInfo* exinfo, Sound** sound)
{
    // A stream takes the same path with one flag added. For PCM the flag leaves the data at its
    // source to be read later; compressed formats are still decoded whole.
    return createSound(nameOrData, mode | kModeCreateStream, exinfo, sound);
}

Result System::createSound(const char* nameOrData, Mode mode, CreateSoundExInfo* exinfo, Sound** sound)
{
    if (!sound)
    {
        return kErrInvalidParam;
    }
    *sound = nullptr;
    if (!m_Initialised)
    {
        return kErrUninitialized;
    }
    // The exact size is required, so a caller built with another layout of the structure is
    // refused before its other fields are read.
    if (exinfo && exinfo->cbsize != int(sizeof(CreateSoundExInfo)))
    {
        return kErrInvalidParam;
    }
    const Result result = MakeSound(nameOrData, mode, exinfo, sound);
    if (result == kOk)
    {
        // playSound and ReleaseSound accept only pointers found in this list, so a sound joins it
        // once it is complete. On failure the caller's pointer stays null.
        m_Sounds.push_back(*sound);
    }
    return result;
}

// The bytes of a sound that no PCM callback makes: a block in memory (the caller's, or what
// the caller's file callbacks gave) or a region of an open file.
struct SoundBytes
{
    const uint8_t* memory = nullptr;
    // -1 means no file. There is no destructor to close it: each path either calls CloseFile or
    // hands the descriptor to a sound or to MakeDecodedSound.
    int fd = -1;
    uint64_t base = 0;
    uint64_t size = 0;
    // Owns the bytes when they came through file callbacks; memory then points into this vector.
    std::vector<uint8_t, KitAllocator<uint8_t, kMemoryStream>> userFile;

    void CloseFile()
    {
        if (fd >= 0)
        {
            ::close(fd);
        }
        // Resetting the number makes a second call harmless, where closing it twice could hit a
        // descriptor opened in the meantime.
        fd = -1;
    }
};

namespace
{
// Every byte the caller's file callbacks give for name.
Result ReadUserFile(const char* name, CreateSoundExInfo& exinfo,
                    std::vector<uint8_t, KitAllocator<uint8_t, kMemoryStream>>* bytes)
{
    unsigned int fileSize = 0;
    void* handle = nullptr;
    // The open callback gets the address of this pointer and may replace it, and the read and
    // close callbacks are given whatever it left there.
    void* userData = exinfo.userdata;
    Result result = exinfo.useropen(name, 0, &fileSize, &handle, &userData);
    if (result != kOk)
    {
        return result;
    }
    // The file is read in pieces until a read gives nothing: 20000 bytes arrive as 16384, then
    // 3616, then 0.
    uint8_t chunk[16384];
    for (;;)
    {
        unsigned int got = 0;
        result = exinfo.userread(handle, chunk, sizeof(chunk), &got, userData);
        const size_t start = bytes->size();
        // The callback's count is limited to the buffer it was given, so a larger number cannot
        // make the copy run past chunk.
        const size_t count = std::min<size_t>(got, sizeof(chunk));
        if (!TryResize(*bytes, start + count))
        {
            result = kErrMemory;
            break;
        }
        if (count > 0)
        {
            std::memcpy(bytes->data() + start, chunk, count);
        }
        // The result is looked at only after the bytes are stored, because a last read may give
        // data together with an end-of-file result.
        if (result != kOk || got == 0)
        {
            break;
        }
    }
    // Closing is optional and also happens after a failed read, so the caller's handle is not left
    // open.
    if (exinfo.userclose)
    {
        exinfo.userclose(handle, userData);
    }
    // The end of the file, or of the bytes a growing file has so far, ends the read; any
    // other failure is the sound's.
    const bool ended = result == kOk || result == kErrFileEof || (result == kErrNotReady && !bytes->empty());
    return ended ? kOk : result;
}

// The caller's file layer: its bytes so far are read once, at creation, and the sound keeps
// them.
Result OpenUserFile(const char* name, CreateSoundExInfo& exinfo, SoundBytes& bytes)
{
    const Result read = ReadUserFile(name, exinfo, &bytes.userFile);
    if (read != kOk)
    {
        return read;
    }
    if (bytes.userFile.empty())
    {
        return kErrFileEof;
    }
    bytes.memory = bytes.userFile.data();
    bytes.size = bytes.userFile.size();
    return kOk;
}

Result OpenMemory(const char* data, const CreateSoundExInfo* exinfo, SoundBytes& bytes)
{
    // Data in memory carries no length of its own, so the caller has to give one.
    if (!exinfo || exinfo->length == 0)
    {
        return kErrInvalidParam;
    }
    bytes.memory = reinterpret_cast<const uint8_t*>(data);
    bytes.size = exinfo->length;
    return kOk;
}

// A file by path (UTF-16 with kModeUnicode): the region from the file offset, at most the
// length given.
Result OpenFile(const char* name, Mode mode, const CreateSoundExInfo* exinfo, SoundBytes& bytes)
{
    std::string utf8;
    if (mode & kModeUnicode)
    {
        // The converted text lives in a string declared outside this block, since name points into
        // it until the file has been opened.
        utf8 = Utf16ToUtf8(reinterpret_cast<const char16_t*>(name));
        name = utf8.c_str();
    }
    bytes.fd = ::open(name, O_RDONLY | O_CLOEXEC);
    struct stat info;
    if (bytes.fd < 0 || ::fstat(bytes.fd, &info) != 0)
    {
        bytes.CloseFile();
        return kErrFileNotFound;
    }
    bytes.base = exinfo ? exinfo->fileoffset : 0;
    const uint64_t fileSize = uint64_t(info.st_size);
    // Checked before the subtraction below, which is unsigned and would wrap to a huge size for an
    // offset past the end.
    if (bytes.base > fileSize)
    {
        bytes.CloseFile();
        return kErrFileBad;
    }
    bytes.size = fileSize - bytes.base;
    if (exinfo && exinfo->length != 0)
    {
        // The length can shorten the region but not extend it: in a file of 1000 bytes at offset
        // 200, a length of 500 gives 500 and a length of 900 gives 800.
        bytes.size = std::min<uint64_t>(bytes.size, exinfo->length);
    }
    return kOk;
}

// The compressed type the sound is decoded as: the hint's, else (neither raw nor hinted) the
// one its first bytes show; unknown for PCM.
SoundType CompressedTypeOf(SoundType hint, bool raw, const SoundBytes& bytes)
{
    SoundType compressed = IsCompressedType(hint) ? hint : kSoundTypeUnknown;
    // Only a sound with no hint at all is examined. A WAV hint also leaves the type unknown, which
    // sends the sound down the PCM path.
    if (!raw && hint == kSoundTypeUnknown)
    {
        uint8_t head[1084] = {};
        const size_t headSize = size_t(std::min<uint64_t>(bytes.size, sizeof(head)));
        // FileRead takes a pointer to a non-const int, so the descriptor is copied out of the
        // const structure.
        int fd = bytes.fd;
        if (bytes.memory)
        {
            compressed = SniffCompressedType(bytes.memory, headSize);
        }
        else if (FileRead(&fd, bytes.base, head, headSize))
        {
            compressed = SniffCompressedType(head, headSize);
        }
    }
    return compressed;
}

// Raw PCM: the layout is the caller's, the frames whatever the bytes hold.
Result ReadRawLayout(const CreateSoundExInfo* exinfo, const SoundBytes& bytes, PcmLayout* layout)
{
    if (!exinfo || exinfo->numchannels < 1 || exinfo->numchannels > 16 || exinfo->defaultfrequency < 1)
    {
        return kErrInvalidParam;
    }
    layout->format = exinfo->format == kFormatNone ? kFormatPcm16 : exinfo->format;
    layout->channels = exinfo->numchannels;
    layout->frequency = exinfo->defaultfrequency;
    layout->dataOffset = 0;
    // An incomplete last frame is dropped: 1002 bytes of 16-bit stereo, at 4 bytes a frame, give
    // 250 frames.
    layout->frames = bytes.size / uint64_t(layout->FrameBytes());
    return layout->frames > 0 ? kOk : kErrFileBad;
}

Result ReadWaveLayout(const SoundBytes& bytes, PcmLayout* layout)
{
    if (bytes.memory)
    {
        MemoryBlock block{bytes.memory, bytes.size};
        return ReadWavLayout(MemoryRead, &block, bytes.size, layout);
    }
    // The WAV reader counts offsets from the start of the region, so the base is added on each
    // read. The lambda captures nothing and gets the descriptor and base through the context
    // pointer.
    struct Region
    {
        int fd;
        uint64_t base;
    } region{bytes.fd, bytes.base};
    return ReadWavLayout(
        [](void* context, uint64_t offset, void* buffer, size_t size)
        {
            const Region* r = static_cast<Region*>(context);
            int f = r->fd;
            return FileRead(&f, r->base + offset, buffer, size);
        },
        &region, bytes.size, layout);
}
} // namespace

// Picks the source of the bytes, then the way they are decoded, and sets out only on success.
// Sounds made by PCM callbacks branch off first because they need neither a name nor a hint.
Result System::MakeSound(const char* nameOrData, Mode mode, CreateSoundExInfo* exinfo, Sound** out)
{
    if (mode & kModeOpenUser)
    {
        return MakeUserSound(mode, exinfo, out);
    }
    const SoundType hint = exinfo ? exinfo->suggestedsoundtype : kSoundTypeUnknown;
    if (!nameOrData)
    {
        return kErrInvalidParam;
    }
    if (!HasDecoder(hint))
    {
        return kErrFormat;
    }
    SoundBytes bytes;
    Result result = kOk;
    // File callbacks replace the path lookup when both open and read are given, but an explicit
    // memory mode goes before them.
    if (exinfo && exinfo->useropen && exinfo->userread && (mode & kModeOpenMemory) == 0)
    {
        result = OpenUserFile(nameOrData, *exinfo, bytes);
    }
    else if (mode & kModeOpenMemory)
    {
        result = OpenMemory(nameOrData, exinfo, bytes);
    }
    else
    {
        result = OpenFile(nameOrData, mode, exinfo, bytes);
    }
    if (result != kOk)
    {
        return result;
    }
    // Compressed formats, by the hint or by their first bytes, are decoded whole here.
    const bool raw = (mode & kModeOpenRaw) || hint == kSoundTypeRaw;
    const SoundType compressed = CompressedTypeOf(hint, raw, bytes);
    if (compressed != kSoundTypeUnknown)
    {
        // MakeDecodedSound closes the descriptor on each of its paths, so it must not be closed
        // again here.
        return MakeDecodedSound(compressed, bytes.memory, bytes.fd, bytes.base, bytes.size, mode, exinfo,
                                out);
    }
    PcmLayout layout;
    result = raw ? ReadRawLayout(exinfo, bytes, &layout) : ReadWaveLayout(bytes, &layout);
    if (result != kOk)
    {
        bytes.CloseFile();
        return result;
    }
    // The layout's offset is relative to the region and becomes an offset in the file. For memory
    // the base is 0 and nothing changes.
    layout.dataOffset += bytes.base;
    return MakePcmSound(raw ? kSoundTypeRaw : kSoundTypeWav, layout, mode, exinfo, bytes, out);
}

// The caller's PCM callbacks: the layout is the caller's, a stream needs its read callback.
Result System::MakeUserSound(Mode mode, CreateSoundExInfo* exinfo, Sound** out)
{
    const bool stream = (mode & kModeCreateStream) != 0;
    // Without a stream the read callback may be missing, and ReadWholeSample then skips the read.
    if (!exinfo || exinfo->numchannels < 1 || exinfo->numchannels > 16 || exinfo->defaultfrequency < 1 ||
        exinfo->format < kFormatPcm8 || exinfo->format > kFormatPcmFloat || exinfo->length == 0 ||
        (stream && !exinfo->pcmreadcallback))
    {
        return kErrInvalidParam;
    }
    PcmLayout layout;
    layout.format = exinfo->format;
    layout.channels = exinfo->numchannels;
    layout.frequency = exinfo->defaultfrequency;
    // The length is in bytes, so one shorter than a frame gives 0 frames: 3 bytes of 16-bit stereo
    // are refused below.
    layout.frames = exinfo->length / unsigned(layout.FrameBytes());
    if (layout.frames == 0)
    {
        return kErrInvalidParam;
    }
    SoundBytes none;
    return MakePcmSound(kSoundTypeUser, layout, mode, exinfo, none, out);
}

// Builds the sound around an already known layout and passes the file or memory on to it. A stream
// is ready after that, while a sample is read in full before it is returned.
Result System::MakePcmSound(SoundType type, const PcmLayout& layout, Mode mode, CreateSoundExInfo* exinfo,
                            SoundBytes& bytes, Sound** out)
{
    Sound* sound = KitNew<Sound>(kMemoryNormal, this, mode, type, layout);
    if (!sound)
    {
        // The sound that would have taken over the descriptor does not exist, so it is closed
        // here.
        bytes.CloseFile();
        return kErrMemory;
    }
    sound->m_UserData = exinfo ? exinfo->userdata : nullptr;
    sound->m_Fd = bytes.fd; // the sound closes it
    const uint8_t* memory = bytes.memory;
    if (!bytes.userFile.empty())
    {
        // The bytes move into the sound, since the SoundBytes end with the creating call. The
        // pointer is taken again from the vector's new owner.
        sound->m_OwnedMemory = std::move(bytes.userFile);
        memory = sound->m_OwnedMemory.data();
    }
    // For a block given in memory this is the caller's own pointer and not a copy, so a stream
    // needs that block to stay in place.
    sound->m_Memory = memory;
    if (type == kSoundTypeUser)
    {
        sound->m_Source = Sound::Source::User;
        // exinfo cannot be null here: this type comes only from MakeUserSound, which has already
        // refused a null one.
        sound->m_UserRead = exinfo->pcmreadcallback;
        sound->m_UserSetPosition = exinfo->pcmsetposcallback;
    }
    else
    {
        sound->m_Source = memory ? Sound::Source::Memory : Sound::Source::File;
    }
    if ((mode & kModeCreateStream) == 0)
    {
        return ReadWholeSample(sound, out);
    }
    *out = sound;
    return kOk;
}

// A sample holds the whole data; compressed samples of these PCM types are the same.
Result System::ReadWholeSample(Sound* sound, Sound** out)
{
    const PcmLayout& layout = sound->m_Layout;
    const size_t bytes = size_t(layout.frames) * size_t(layout.FrameBytes());
    // Deleting the sound on failure also disposes of what it took over in MakePcmSound, so the
    // caller has nothing to clean up.
    if (!TryResize(sound->m_Bytes, bytes))
    {
        KitDelete(sound, kMemoryNormal);
        return kErrMemory;
    }
    bool read = true;
    if (sound->m_Source != Sound::Source::User || sound->m_UserRead)
    {
        std::lock_guard<std::mutex> guard(sound->m_StreamLock);
        read = sound->ReadSource(0, size_t(layout.frames), sound->m_Bytes.data());
    }
    // Changed only after the read, which still needs the original source. From here on the sound
    // plays from m_Bytes and can be recorded into.
    sound->m_Source = Sound::Source::Sample;
    if (!read)
    {
        KitDelete(sound, kMemoryNormal);
        return kErrFileBad;
    }
    *out = sound;
    return kOk;
}

Result System::MakeDecodedSound(SoundType type, const uint8_t* memory, int fd, uint64_t base, uint64_t size,
                                Mode mode, CreateSoundExInfo* exinfo, Sound** out)
{
    std::vector<uint8_t, KitAllocator<uint8_t, kMemoryStream>> fileBytes;
    if (!memory)
    {
        // A file region above 2 GiB (2147483648 bytes) is refused before memory is reserved for
        // it.
        if (size > (uint64_t(1) << 31))
        {
            ::close(fd);
            return kErrFileBad;
        }
        // The buffer is enlarged first, and if that fails the read is skipped. The descriptor is
        // closed straight after in either case, because the decoder works from memory.
        const bool read =
            TryResize(fileBytes, size_t(size)) && FileRead(&fd, base, fileBytes.data(), fileBytes.size());
        ::close(fd);
        if (!read)
        {
            return kErrFileBad;
        }
        memory = fileBytes.data();
    }
    PcmLayout layout;
    DecodedPcm pcm;
    const Result result = DecodeCompressed(type, memory, size_t(size), m_SampleRate, &layout, &pcm);
    if (result != kOk)
    {
        return result;
    }
    Sound* sound = KitNew<Sound>(kMemoryNormal, this, mode, type, layout);
    if (!sound)
    {
        return kErrMemory;
    }
    sound->m_UserData = exinfo ? exinfo->userdata : nullptr;
    sound->m_Source = Sound::Source::Sample;
    // pcm counts floats and m_Bytes counts bytes, so 1000 samples need 4000 bytes.
    if (!TryResize(sound->m_Bytes, pcm.size() * sizeof(float)))
    {
        KitDelete(sound, kMemoryNormal);
        return kErrMemory;
    }
    std::memcpy(sound->m_Bytes.data(), pcm.data(), sound->m_Bytes.size());
    *out = sound;
    return kOk;
}

// Removes what still refers to the sound before deleting it. The lock keeps the mixer from
// starting a block in between.
Result System::ReleaseSound(Sound* sound)
{
    std::lock_guard<std::recursive_mutex> guard(m_MixerLock);
    auto it = std::find(m_Sounds.begin(), m_Sounds.end(), sound);
    if (it == m_Sounds.end())
    {
        return kErrInvalidHandle;
    }
    for (Voice& channel : m_Channels)
    {
        if (channel.m_Sound == sound)
        {
            ChannelEnded(&channel);
        }
    }
    // A recording must let go of the sound as well, or AdvanceRecording would write into freed
    // memory at the next block.
    for (Recording& recording : m_Recordings)
    {
        if (recording.sound == sound)
        {
            recording.active = false;
            recording.sound = nullptr;
        }
    }
    m_Sounds.erase(it);
    {
        // A stream read in progress on another thread finishes first.
        std::lock_guard<std::mutex> streamGuard(sound->m_StreamLock);
    }
    KitDelete(sound, kMemoryNormal);
    return kOk;
}

} // namespace vexel::kit
