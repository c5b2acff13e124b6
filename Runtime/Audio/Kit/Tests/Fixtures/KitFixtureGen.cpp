// Writes the compressed fixtures the kit's decoder tests read, so they are made here from
// known signals: an Ogg Vorbis and an MP3 of a one-second 440 Hz sine (mono, 44.1 kHz) and
// a small XM module playing one looping note.
//   KitFixtureGen <output folder>

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = 44100;
constexpr int kFrames = 44100;

// Exactly 440 cycles fit into the 44100 frames, so the signal has no cut-off cycle at its end. The
// peak is 0.5, half of full scale.
std::vector<float> Sine()
{
    std::vector<float> s(kFrames);
    for (int i = 0; i < kFrames; ++i)
    {
        s[size_t(i)] = float(0.5 * std::sin(2 * kPi * 440.0 * i / kRate));
    }
    return s;
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
    {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    // A short write still goes on to fclose, which stands first in the return so the handle is
    // closed either way. Its result counts too, because buffered bytes may only reach the disk
    // there.
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

std::vector<uint8_t> Vorbis(const std::vector<float>& pcm)
{
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, 1, kRate, 0.6f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    std::vector<uint8_t> out;
    ogg_page page;
    // A page only points into memory the stream owns, so its bytes are copied out before the next
    // call on the stream.
    auto append = [&]()
    {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Unlike pageout, flush gives out pages that are not full, so audio starts on a fresh page
    // after the three headers, as Vorbis in Ogg requires.
    while (ogg_stream_flush(&stream, &page))
    {
        append();
    }
    size_t done = 0;
    bool eos = false;
    while (!eos)
    {
        // 44100 frames make 43 chunks of 1024 and one of 68; the pass after that gets 0.
        const size_t chunk = std::min<size_t>(1024, pcm.size() - done);
        if (chunk == 0)
        {
            // A count of zero tells the encoder that the input is over. It marks its last packet
            // as end of stream, and that mark on a page is what ends the outer loop.
            vorbis_analysis_wrote(&dsp, 0);
        }
        else
        {
            float** buffer = vorbis_analysis_buffer(&dsp, int(chunk));
            std::memcpy(buffer[0], pcm.data() + done, chunk * sizeof(float));
            vorbis_analysis_wrote(&dsp, int(chunk));
            done += chunk;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page))
                {
                    append();
                    eos = ogg_page_eos(&page) != 0;
                }
            }
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::vector<uint8_t> Mp3(const std::vector<float>& pcm)
{
    lame_global_flags* lame = lame_init();
    lame_set_num_channels(lame, 1);
    lame_set_in_samplerate(lame, kRate);
    lame_set_out_samplerate(lame, kRate);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 128);
    lame_set_bWriteVbrTag(lame, 1); // the info frame carries the delay and padding: gapless length
    lame_init_params(lame);
    // The worst case for one encode call is 1.25 bytes a sample plus 7200; the rest is room for
    // the flush. Here 55125 + 7200 + 16384 = 78709 bytes.
    std::vector<uint8_t> out(pcm.size() * 5 / 4 + 7200 + 16384);
    size_t used = 0;
    const int wrote = lame_encode_buffer_ieee_float(lame, pcm.data(), nullptr, int(pcm.size()), out.data(),
                                                    int(out.size()));
    // A negative return is an error code; max keeps it from wrapping round in the unsigned sum.
    used += size_t(std::max(wrote, 0));
    used += size_t(std::max(lame_encode_flush(lame, out.data() + used, int(out.size() - used)), 0));
    out.resize(used);
    unsigned char tag[2880];
    // Must follow the flush, when the totals are known, and come before lame_close. The finished
    // frame replaces the placeholder the encoder put at the start of the output.
    const size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof(tag));
    if (tagSize > 0 && tagSize <= out.size())
    {
        std::memcpy(out.data(), tag, tagSize);
    }
    lame_close(lame);
    return out;
}

// A two-channel XM: a 16-row pattern with one note of a looping 16-bit sine sample.
std::vector<uint8_t> Xm()
{
    std::vector<uint8_t> out;
    // Writes exactly `width` bytes: a shorter string is padded with zeros, a longer one is cut.
    auto text = [&](const char* s, size_t width)
    {
        for (size_t i = 0; i < width; ++i)
        {
            out.push_back(i < std::strlen(s) ? uint8_t(s[i]) : 0);
        }
    };
    auto u8 = [&](unsigned v) { out.push_back(uint8_t(v)); };
    auto u16 = [&](unsigned v)
    {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    };
    auto u32 = [&](uint32_t v)
    {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    text("Extended Module: ", 17);
    text("kit fixture", 20);
    u8(0x1A);
    text("KitFixtureGen", 20);
    u16(0x0104);
    // The size counts its own field: 4 + 8 fields of 2 bytes + 256 order bytes = 276.
    u32(276);      // header size from here
    u16(1);        // song length
    u16(0);        // restart
    u16(2);        // channels (an even count, as trackers write them)
    u16(1);        // patterns
    u16(1);        // instruments
    u16(1);        // linear frequencies
    u16(6);        // ticks per row
    u16(125);      // bpm
    text("", 256); // order table: pattern 0
    // Pattern: row 0 plays C-5 on instrument 1, every other cell is empty.
    std::vector<uint8_t> cells = {0x83, 61, 1, 0x80};
    // 0x80 is a packed cell with no fields, while 0x83 is followed by a note and an instrument.
    // The pattern takes 4 + 15 * 2 = 34 bytes.
    for (int row = 1; row < 16; ++row)
    {
        cells.push_back(0x80);
        cells.push_back(0x80);
    }
    // Pattern header length, its own field included: 4 + 1 + 2 + 2.
    u32(9);
    u8(0);
    u16(16);
    u16(unsigned(cells.size()));
    out.insert(out.end(), cells.begin(), cells.end());
    // Instrument with one sample.
    const size_t instrumentStart = out.size();
    u32(243);
    text("sine", 22);
    u8(0);
    u16(1);
    u32(40);
    text("", 96); // every key plays sample 0
    text("", 48 + 48);
    text("", 2 + 6 + 2 + 4);
    u16(0); // fadeout
    u16(0);
    // The stated size must match what is written, as a reader uses it to find the sample header: 4
    // + 22 + 1 + 2 + 4 + 96 + 96 + 14 + 2 + 2 = 243.
    while (out.size() - instrumentStart < 243)
    {
        u8(0);
    }
    constexpr int kSampleFrames = 64;
    // Sample length and loop points are in bytes, so 64 frames of 16 bits give 128.
    u32(kSampleFrames * 2);
    u32(0);
    u32(kSampleFrames * 2);
    u8(64);   // volume
    u8(0);    // finetune
    u8(0x11); // forward loop, 16-bit
    u8(128);
    u8(0);
    u8(0);
    text("sine", 22);
    // XM stores each sample as its difference from the one before: 0, 1568, 3121 go out as 0,
    // 1568, 1553. The 64 frames are one full cycle, so the loop joins without a step.
    int16_t previous = 0;
    for (int i = 0; i < kSampleFrames; ++i)
    {
        const int16_t value = int16_t(std::lround(16000 * std::sin(2 * kPi * i / kSampleFrames)));
        u16(uint16_t(int16_t(value - previous)));
        previous = value;
    }
    return out;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: KitFixtureGen <output folder>\n");
        return 2;
    }
    const std::string dir = argv[1];
    const std::vector<float> sine = Sine();
    // The && stops at the first file that fails, so the ones after it are not written.
    const bool ok = Write(dir + "/sine440.ogg", Vorbis(sine)) && Write(dir + "/sine440.mp3", Mp3(sine)) &&
                    Write(dir + "/tone.xm", Xm());
    return ok ? 0 : 1;
}
