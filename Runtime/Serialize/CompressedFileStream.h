#pragma once

// The archive streams of "VexelWeb" archives, whose data area is an LZMA stream: 13 bytes
// of LZMA header (5 bytes of coder properties, then the decoded size as a 64-bit
// little-endian integer), then the compressed data. CompressedFileStream reads the header
// and decodes in steps of up to 262144 bytes, handing each step to ProcessDecompressedData;
// CompressedFileStreamMemory keeps the decoded data area in ArchiveBlocks.
//
// Bounds on what the header may ask for: the decoded size must be known and fit in 32
// bits, and the dictionary may be at most kMaximumLzmaDictionarySize (it is never given
// more than the decoded size, 4 KiB at the least).

#include <cstdint>
#include <memory>

#include "Runtime/Serialize/ArchiveBlocks.h"
#include "Runtime/Serialize/FileStream.h"

constexpr uint32_t kLzmaHeaderSize = 13;
constexpr uint32_t kLzmaOutputStep = 262144;
constexpr uint32_t kMaximumLzmaDictionarySize = 64u << 20;

class CompressedFileStream : public FileStream
{
public:
    CompressedFileStream();
    ~CompressedFileStream() override;

    // Frees the output buffer and the decoder.
    void Finish() override;
    // The LZMA header first, then decoding; nothing once the stream carries an error.
    void FeedData(const uint8_t* bytes, size_t length) override;
    uint32_t GetTotalSize() const override { return m_TotalSize; }
    uint32_t GetProcessedSize() const override { return m_Processed.load(std::memory_order_acquire); }

    // Consumes count decoded bytes from the output buffer; they belong at data-area offset
    // GetProcessedSize(). False (with the error set) when they cannot be kept.
    virtual bool ProcessDecompressedData(uint32_t count) = 0;

protected:
    const uint8_t* GetOutputBuffer() const { return m_Output; }

private:
    struct Decoder;
    struct DecoderDeleter
    {
        void operator()(Decoder* decoder) const;
    };

    // Reads the 13 header bytes; false with the error set.
    bool ReadLzmaHeader(const uint8_t* bytes, size_t length);
    void Decode(const uint8_t* bytes, size_t length);

    bool m_LzmaInitialised = false;
    std::unique_ptr<Decoder, DecoderDeleter> m_Decoder;
    // Read from the LZMA header before the first decoded byte exists.
    uint32_t m_TotalSize = 0;
    std::atomic<uint32_t> m_Processed{0};
    uint8_t* m_Output = nullptr;
};

class CompressedFileStreamMemory : public CompressedFileStream
{
public:
    // Only entries whose bytes are all decoded, pointing into the blocks.
    void AddFile(const core::string& name, uint32_t start, uint32_t end) override;
    // The final directory read, the CRC check, then the decoder is freed.
    void Finish() override;
    int32_t GetKind() const override { return kFileStreamCompressedMemory; }
    bool ProcessDecompressedData(uint32_t count) override;

    // The directory from the bytes decoded so far (within the directory limit).
    bool ReadStoredDirectory(bool tentative);

private:
    ArchiveBlocks m_Blocks;
};
