#pragma once

// One web archive being received: the bytes arrive from a download or from memory
// (AppendReceivedData), are queued in download chunks, and a decoding thread of the
// stream's own parses the header and feeds the data area to an archive stream (FileStream)
// chosen by the header: LZMA-compressed or stored, in memory or, with a cache URL, into the
// download cache. Levels of the archive complete as their decoded bytes exist; the stream
// is ready once the leading levels are complete, and done when ready (and, with an expected
// CRC, finished) or failed.
//
// Streams are shared by reference count (Retain/Release; created with count 0) and linked
// into a registry that UpdateAllWebStreams walks once per frame until all their levels are
// complete.
//
// Threads: producers call AppendReceivedData on the main thread; the decoding thread
// processes chunks; Update runs on the main thread (each frame, progress queries) and on
// the loading thread (StopAndFinish for bundle requests), one at a time under the stream's
// update mutex. Locks, in this order: the registry mutex (registry links, reference
// counts), the update mutex (the archive stream's creation and replacement, level
// progress), the archive stream's entry mutex. The queue mutex guards the chunk queue
// alone. Flags and counters that one side writes and the other polls are atomic.

#include <atomic>
#include <cstdint>
#include <deque>
#include <utility>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Serialize/FileStream.h"
#include "Runtime/Serialize/WebArchiveHeader.h"

// At most this many download chunks wait per stream; a producer beyond it waits for the
// decoding thread.
constexpr int32_t kMaximumChunksInFlight = 9;

// Status of AppendReceivedData: 1 marks the last batch.
enum WebStreamReceiveStatus : int32_t
{
    kWebStreamReceiving = 0,
    kWebStreamLastBatch = 1,
};

// What a stream with a cache URL asks of the download cache above, in
// HookSlot<WebStreamCacheHooks> (Runtime/Core/Interfaces/HookSlot.h). Owner: the download
// cache (Runtime/Loading/DiskCacheFileStreams.h). Read on the decoding threads.
struct WebStreamCacheHooks
{
    // Makes the archive stream of the download cache's variants; empty, or a null answer,
    // keeps the archive in memory.
    FileStream* (*createDiskCacheFileStream)(bool compressed, const core::string& cacheURL,
                                             int32_t cacheVersion, uint32_t totalSize) = nullptr;
};

class WebStream
{
public:
    // cacheURL null or empty: the archive stays in memory. expectedCRC 0: no check. Starts
    // the decoding thread (the creator sets its priority) and links the stream into the
    // registry. Allocate with VEXEL_NEW under kMemFile; the last Release deletes it.
    WebStream(const char* cacheURL, int32_t cacheVersion, uint32_t expectedCRC);
    ~WebStream();
    WebStream(const WebStream&) = delete;
    WebStream& operator=(const WebStream&) = delete;

    void Retain();
    void Release();

    // Queues a copy of the bytes; status 1 marks the last batch. Waits (at most 0.05 s at
    // a time) while kMaximumChunksInFlight chunks are queued; the rest of the input is
    // dropped once the stream failed. Returns the status.
    int32_t AppendReceivedData(const uint8_t* bytes, size_t length, int32_t status);
    bool IsDone() const;
    // Joins the decoding thread, which ends once the last batch is processed or the stream
    // failed, then runs Update once. Any thread but the decoding thread.
    void StopAndFinish();
    // Advances the completed levels; a no-op once failed or all levels are complete.
    void Update();
    // In [0, 1]; an index outside the level table logs "GetProgressForLevel level index is
    // out of range" and gives 0.
    float GetProgressForLevel(int32_t level) const;
    // 0 until the header is parsed, else the progress of the last level needed to be ready.
    float GetStreamingProgress() const;

    bool IsHeaderParsed() const { return m_HeaderParsed.load(std::memory_order_acquire); }
    // Once IsHeaderParsed: the header, which no longer changes.
    const WebArchiveHeader& GetHeader() const { return m_Header; }
    bool IsReady() const { return m_Ready.load(std::memory_order_acquire); }
    bool IsFinished() const { return m_Finished.load(std::memory_order_acquire); }
    bool HasFailed() const { return m_Failed.load(std::memory_order_acquire); }
    core::string GetError() const;
    int32_t GetLevelsComplete() const { return m_LevelsComplete.load(std::memory_order_acquire); }
    // Null until the header is parsed; read its entries under its entry mutex.
    FileStream* GetArchiveStream() const;

    // The AssetBundle made from this stream, 0 for none. Main thread.
    int32_t GetBundleInstanceID() const { return m_BundleInstanceID; }
    void SetBundleInstanceID(int32_t instanceID) { m_BundleInstanceID = instanceID; }

    Thread& GetThread() { return m_Thread; }
    int32_t GetChunksInFlight() const { return m_ChunksInFlight.load(); }
    core::string GetCacheURL() const;

private:
    using Chunk = std::pair<size_t, uint8_t*>;

    static int32_t ProcessThread(void* userData);
    void RunProcessing();
    // False once the stream failed: no further chunk is processed.
    bool ProcessChunk(const uint8_t* bytes, size_t fill);
    // Under the update mutex.
    void CreateArchiveStream();
    bool CheckFileLength();
    void FinishArchiveStream();
    void Fail(const core::string& error);
    uint8_t* AcquireDownloadChunk();
    void ReleaseDownloadChunk(uint8_t* chunk);
    void Unlink();

    friend void UpdateAllWebStreams();
    friend struct WebStreamRegistryShutdown;
    // The runtime's shutdown step: stops and joins every registered stream's thread.
    static void StopRegisteredStreams();

    // Registry links; guarded by the registry mutex.
    WebStream* m_Previous = nullptr;
    WebStream* m_Next = nullptr;
    std::atomic<int32_t> m_ChunksInFlight{0};
    // Guarded by the update mutex: cleared by the decoding thread when the cache could not
    // take the archive.
    core::string m_CacheURL;
    const int32_t m_CacheVersion;
    std::atomic<int32_t> m_LevelsComplete{0};
    // Guarded by the registry mutex.
    int32_t m_ReferenceCount = 0;
    // Data-area bytes handed to the archive stream; written by the decoding thread.
    std::atomic<int32_t> m_BytesFed{0};
    int32_t m_BundleInstanceID = 0;
    const uint32_t m_ExpectedCRC;
    std::atomic<bool> m_Ready{false};
    std::atomic<bool> m_HeaderParsed{false};
    std::atomic<bool> m_StopRequested{false};
    std::atomic<bool> m_DownloadComplete{false};
    std::atomic<bool> m_Finished{false};
    std::atomic<bool> m_Failed{false};
    // Guarded by the update mutex; the first error wins.
    core::string m_Error;
    // Written by the decoding thread before m_HeaderParsed.
    WebArchiveHeader m_Header;
    Thread m_Thread;
    // Guarded by the update mutex for writes; read without it by the decoding thread that
    // writes it.
    FileStream* m_ArchiveStream = nullptr;
    std::deque<Chunk, stl_allocator<Chunk, kMemFile>> m_Queue;
    Mutex m_QueueMutex;
    mutable Mutex m_UpdateMutex;
    // Serialises joins of the decoding thread.
    Mutex m_JoinMutex;
    // Wakes the decoding thread when chunks are queued or stopping is asked.
    Semaphore m_DataQueued;
    // Wakes a waiting producer when a chunk is returned.
    Semaphore m_ChunkReturned;
    // Guarded by the registry mutex.
    bool m_Linked = false;
};

// Main thread, once per frame: Update for every registered stream, under the registry mutex.
void UpdateAllWebStreams();
