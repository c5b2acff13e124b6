/*
 * Turns a compressed sound held in memory into one block of interleaved float samples.
 * DecodeCompressed clears the outputs, picks a decoder by type, and derives the frame count from
 * the samples that decoder appended. The three decoders share Append for growth and a sample limit
 * that bounds memory use. Each one creates its library handle and frees it before returning.
 * SniffCompressedType guesses a type from leading bytes and does not decode anything.
 */
#include "Runtime/Audio/Kit/Decoders.h"

#include <libopenmpt/libopenmpt.h>
#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace vexel::kit
{
namespace
{
// Frames of output the decoders are asked for at a time.
constexpr size_t kDecodeChunk = 4096;

// The most samples a sound decoded whole may have: kMaxDecodedSeconds of stereo at the output
// rate (a tracker module with a slow tempo renders hours from a few hundred bytes).
size_t MaxDecodedSamples(int outputRate)
{
    // At 48000 Hz this is 600 * 48000 * 2 = 57,600,000 samples. The limit counts samples, not
    // time, so a mono sound at that rate may last twice as long. A rate of zero or less gives a
    // limit of 0.
    return size_t(kMaxDecodedSeconds) * size_t(outputRate > 0 ? outputRate : 0) * 2;
}

// Appends `count` samples (zeros when `samples` is null); false when the kit's memory refused.
bool Append(DecodedPcm* pcm, const float* samples, size_t count)
{
    // The old size is where the new samples go, so it is read before the resize. Passing null
    // reserves room that the caller then fills, as DecodeVorbis does.
    const size_t start = pcm->size();
    if (!TryResize(*pcm, start + count))
    {
        return false;
    }
    if (samples && count > 0)
    {
        std::memcpy(pcm->data() + start, samples, count * sizeof(float));
    }
    return true;
}

// A read position over bytes it does not own. position never exceeds size: VorbisRead and
// VorbisSeek both keep to that, and the subtraction in VorbisRead relies on it.
struct MemoryCursor
{
    const uint8_t* data;
    size_t size;
    size_t position;
};

// Follows fread: it returns whole items and may return fewer than asked. With 10 bytes left and
// items of 4, it copies 8 bytes and returns 2.
size_t VorbisRead(void* buffer, size_t size, size_t count, void* source)
{
    MemoryCursor* cursor = static_cast<MemoryCursor*>(source);
    // Avoids the division by zero below.
    if (size == 0)
    {
        return 0;
    }
    const size_t items = std::min(count, (cursor->size - cursor->position) / size);
    std::memcpy(buffer, cursor->data + cursor->position, items * size);
    cursor->position += items * size;
    return items;
}

int VorbisSeek(void* source, ogg_int64_t offset, int whence)
{
    MemoryCursor* cursor = static_cast<MemoryCursor*>(source);
    int64_t base = whence == SEEK_SET   ? 0
                   : whence == SEEK_CUR ? int64_t(cursor->position)
                                        : int64_t(cursor->size);
    const int64_t target = base + offset;
    // Landing exactly on the end is allowed, since seeking there and asking for the position is
    // how a stream's length is found. A refused seek leaves the position where it was.
    if (target < 0 || target > int64_t(cursor->size))
    {
        return -1;
    }
    cursor->position = size_t(target);
    return 0;
}

long VorbisTell(void* source)
{
    return long(static_cast<MemoryCursor*>(source)->position);
}

Result DecodeVorbis(const uint8_t* data, size_t size, size_t limit, PcmLayout* layout, DecodedPcm* pcm)
{
    MemoryCursor cursor{data, size, 0};
    OggVorbis_File file;
    // The close callback is null because the bytes belong to the caller. The other three let the
    // library seek, which it needs to work out the total length.
    const ov_callbacks callbacks{VorbisRead, VorbisSeek, nullptr, VorbisTell};
    const int opened = ov_open_callbacks(&cursor, &file, nullptr, 0, callbacks);
    if (opened != 0)
    {
        return opened == OV_ENOTVORBIS ? kErrFormat : kErrFileBad;
    }
    const vorbis_info* info = ov_info(&file, -1);
    Result result = kOk;
    if (!info || info->channels < 1 || info->channels > 16 || info->rate < 1)
    {
        result = kErrFileBad;
    }
    else
    {
        layout->channels = info->channels;
        layout->frequency = int(info->rate);
        const ogg_int64_t total = ov_pcm_total(&file, -1);
        // Refuses an oversized sound before decoding any of it. The total is in frames, so the
        // limit is divided by the channels; multiplying the total instead could overflow. A
        // negative total means the length is unknown, and the check in the loop takes over.
        if (total > 0 && uint64_t(total) > limit / size_t(info->channels))
        {
            // This return skips the shared cleanup at the end, so it releases the decoder itself.
            ov_clear(&file);
            return kErrMemory;
        }
        int section = 0;
        for (;;)
        {
            float** channels = nullptr;
            const long frames = ov_read_float(&file, &channels, int(kDecodeChunk), &section);
            if (frames == OV_HOLE)
            {
                continue; // a gap in the stream: carry on with the next page
            }
            if (frames <= 0)
            {
                // Zero is the normal end and a negative count an error. An error after some audio
                // keeps what was decoded. An end with no audio at all passes as kOk here, and
                // DecodeCompressed turns it into kErrFileBad.
                result = frames == 0 || !pcm->empty() ? kOk : kErrFileBad;
                break;
            }
            if (pcm->size() + size_t(frames) * size_t(info->channels) > limit)
            {
                result = kErrMemory;
                break;
            }
            const size_t start = pcm->size();
            if (!Append(pcm, nullptr, size_t(frames) * size_t(info->channels)))
            {
                result = kErrMemory;
                break;
            }
            // Taken after Append, because growing the vector may move its storage.
            float* out = pcm->data() + start;
            // The library returns one array per channel and the output is interleaved: in stereo,
            // frame 1 of channel 1 lands at start + 3.
            for (long f = 0; f < frames; ++f)
            {
                for (int c = 0; c < info->channels; ++c)
                {
                    *out++ = channels[c][f];
                }
            }
        }
    }
    ov_clear(&file);
    return result;
}

Result DecodeMpeg(const uint8_t* data, size_t size, size_t limit, PcmLayout* layout, DecodedPcm* pcm)
{
    static std::once_flag initialised;
    // The library's initialisation is process-wide, so it runs once even when several threads
    // decode at the same time.
    std::call_once(initialised, [] { mpg123_init(); });
    int error = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    if (!handle)
    {
        return kErrMemory;
    }
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Clears the accepted formats, then allows only 32-bit float, at every rate the library
    // supports. The samples therefore fit the float buffer and keep the stream's own rate.
    mpg123_format_none(handle);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
    {
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    }
    Result result = kOk;
    if (mpg123_open_feed(handle) != MPG123_OK || mpg123_feed(handle, data, size) != MPG123_OK)
    {
        result = kErrFileBad;
    }
    // Holds 4096 stereo frames, 8192 floats. mpg123_read takes and reports sizes in bytes, hence
    // the sizeof factors around it.
    std::vector<float> chunk(kDecodeChunk * 2);
    bool haveFormat = false;
    while (result == kOk)
    {
        size_t done = 0;
        const int status = mpg123_read(handle, chunk.data(), chunk.size() * sizeof(float), &done);
        if (status == MPG123_NEW_FORMAT)
        {
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(handle, &rate, &channels, &encoding);
            // The same format may be announced again, and decoding goes on. Only a real change
            // ends the sound, because the layout has room for one rate and one channel count.
            if (haveFormat && (rate != layout->frequency || channels != layout->channels))
            {
                break; // a format change mid-stream: keep what came before
            }
            layout->frequency = int(rate);
            layout->channels = channels;
            haveFormat = true;
        }
        if (haveFormat && pcm->size() + done / sizeof(float) > limit)
        {
            result = kErrMemory;
            break;
        }
        if (haveFormat && !Append(pcm, chunk.data(), done / sizeof(float)))
        {
            result = kErrMemory;
            break;
        }
        // A format announcement may come with no samples, so it must not be taken for the end.
        if (status == MPG123_OK || status == MPG123_NEW_FORMAT)
        {
            continue;
        }
        // The whole input is fed, so needing more (or the end) is the end of the stream.
        if (status != MPG123_NEED_MORE && status != MPG123_DONE && pcm->empty())
        {
            result = kErrFileBad;
        }
        // An error after some audio also ends here with kOk, keeping the part already decoded.
        break;
    }
    mpg123_delete(handle);
    // Bytes with no MPEG frame in them just make the decoder ask for more input, which leaves the
    // loop with kOk; this turns that outcome into a format error.
    if (result == kOk && (!haveFormat || pcm->empty()))
    {
        result = kErrFormat;
    }
    return result;
}

Result DecodeModule(const uint8_t* data, size_t size, int outputRate, PcmLayout* layout, DecodedPcm* pcm)
{
    int error = OPENMPT_ERROR_OK;
    openmpt_module* module = openmpt_module_create_from_memory2(data, size, nullptr, nullptr, nullptr,
                                                                nullptr, &error, nullptr, nullptr);
    if (!module)
    {
        return kErrFormat;
    }
    // Zero means no repeats, so a looping song ends after one pass and the render loop can finish.
    openmpt_module_set_repeat_count(module, 0);
    layout->channels = 2;
    layout->frequency = outputRate;
    // The song's length is known before it is rendered.
    const size_t limit = MaxDecodedSamples(outputRate);
    const double seconds = openmpt_module_get_duration_seconds(module);
    // Written as a negated comparison so that a NaN duration is refused too. At 48000 Hz a 700 s
    // song needs 67,200,000 samples against a limit of 57,600,000, and fails before any rendering.
    if (!(seconds * outputRate * 2 <= double(limit)))
    {
        openmpt_module_destroy(module);
        return kErrMemory;
    }
    std::vector<float> chunk(kDecodeChunk * 2);
    Result result = kOk;
    for (;;)
    {
        const size_t frames =
            openmpt_module_read_interleaved_float_stereo(module, outputRate, kDecodeChunk, chunk.data());
        if (frames == 0)
        {
            break;
        }
        // The render can run past the reported duration, so the limit is checked on the real count
        // as well.
        if (pcm->size() + frames * 2 > limit)
        {
            result = kErrMemory;
            break;
        }
        if (!Append(pcm, chunk.data(), frames * 2))
        {
            result = kErrMemory;
            break;
        }
    }
    // The renderer lets the last notes ring past the song's end; a sound is the song itself,
    // so a loop restarts on the song's first row.
    const size_t songFrames = seconds > 0.0 ? size_t(std::llround(seconds * outputRate)) : 0;
    // Only ever shortens. A 10 s song at 48000 Hz keeps 480,000 frames, 960,000 samples; a zero
    // duration or a shorter render is left alone.
    if (songFrames > 0 && songFrames * 2 < pcm->size())
    {
        pcm->resize(songFrames * 2);
    }
    openmpt_module_destroy(module);
    if (result == kOk && pcm->empty())
    {
        result = kErrFileBad;
    }
    return result;
}

// The size test comes first, so no byte past the end is read: a four-letter mark at 1080 needs at
// least 1084 bytes.
bool StartsWith(const uint8_t* data, size_t size, size_t at, const char* text)
{
    const size_t length = std::strlen(text);
    return size >= at + length && std::memcmp(data + at, text, length) == 0;
}
} // namespace

// DecodeCompressed has a case for each type listed here. A type added to this list alone would be
// reported as compressed and then fail with kErrFormat.
bool IsCompressedType(SoundType type)
{
    switch (type)
    {
    case kSoundTypeOggVorbis:
    case kSoundTypeMpeg:
    case kSoundTypeAudioQueue:
    case kSoundTypeIt:
    case kSoundTypeMod:
    case kSoundTypeS3m:
    case kSoundTypeXm:
        return true;
    default:
        return false;
    }
}

SoundType SniffCompressedType(const uint8_t* data, size_t size)
{
    if (!data)
    {
        return kSoundTypeUnknown;
    }
    if (StartsWith(data, size, 0, "OggS"))
    {
        return kSoundTypeOggVorbis;
    }
    if (StartsWith(data, size, 0, "Extended Module: "))
    {
        return kSoundTypeXm;
    }
    if (StartsWith(data, size, 0, "IMPM"))
    {
        return kSoundTypeIt;
    }
    if (StartsWith(data, size, 44, "SCRM"))
    {
        return kSoundTypeS3m;
    }
    if (StartsWith(data, size, 1080, "M.K.") || StartsWith(data, size, 1080, "M!K!"))
    {
        return kSoundTypeMod;
    }
    // The bare sync pattern is only 11 set bits, so it is tried last, after the longer marks.
    // Bytes FF FB match, since FB & E0 is E0. A module whose title starts with "ID3" has already
    // been recognised by its mark further in.
    if (StartsWith(data, size, 0, "ID3") || (size >= 2 && data[0] == 0xFF && (data[1] & 0xE0) == 0xE0))
    {
        return kSoundTypeMpeg;
    }
    return kSoundTypeUnknown;
}

Result DecodeCompressed(SoundType type, const uint8_t* data, size_t size, int outputRate, PcmLayout* layout,
                        DecodedPcm* pcm)
{
    if (!data || size == 0 || !layout || !pcm)
    {
        return kErrInvalidParam;
    }
    // Both outputs are reset before decoding, so nothing from an earlier sound remains. After a
    // failure pcm is empty, but the layout may hold fields a decoder had already set.
    pcm->clear();
    *layout = PcmLayout();
    const size_t limit = MaxDecodedSamples(outputRate);
    Result result = kErrFormat;
    switch (type)
    {
    case kSoundTypeOggVorbis:
        result = DecodeVorbis(data, size, limit, layout, pcm);
        break;
    case kSoundTypeMpeg:
    case kSoundTypeAudioQueue:
        result = DecodeMpeg(data, size, limit, layout, pcm);
        break;
    case kSoundTypeIt:
    case kSoundTypeMod:
    case kSoundTypeS3m:
    case kSoundTypeXm:
        result = DecodeModule(data, size, outputRate, layout, pcm);
        break;
    default:
        break;
    }
    if (result != kOk)
    {
        pcm->clear();
        return result;
    }
    layout->format = kFormatPcmFloat;
    layout->dataOffset = 0;
    // A decoder that returned kOk has set at least one channel, so the division is defined.
    layout->frames = pcm->size() / size_t(layout->channels);
    // Drops an incomplete last frame: 9 stereo samples make 4 frames, and 8 samples are kept.
    pcm->resize(size_t(layout->frames) * size_t(layout->channels));
    return layout->frames > 0 ? kOk : kErrFileBad;
}
} // namespace vexel::kit
