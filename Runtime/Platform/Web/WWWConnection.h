#pragma once

// The connection layer under the engine's downloads: one libcurl transfer per connection,
// all of them in one multi handle driven by a loop the application hands over at launch.
// The loop watches one descriptor (an epoll set of curl's sockets, its timer and the queue
// of releases from other threads); each time it is readable the layer lets curl act on
// what is ready, then delivers the queued events to the downloads, so that an event handler
// may destroy its own connection. Without a loop, PumpWWWConnections drives the same steps.
//
// A connection answers at most one authentication challenge, with the user name and
// password of its URL (never with an empty password, never to another host), follows
// redirects to http and https only, keeps only the final response's header text and
// stops downloading the body of an error status. Main thread, except where noted.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Platform/SystemServices.h"
#include "Runtime/Platform/Web/HttpResponseHead.h"

class iPhoneWWW;
class WWW;

// The largest body a download may hold once decoded, and the longest a transfer may run from
// start to end (beside the low-speed rule: under a byte a second for a minute ends it).
constexpr size_t kDefaultWWWMaxDownloadSize = size_t(512) << 20;
constexpr long kDefaultWWWTransferTimeLimitSeconds = 30 * 60;
// Apply to the transfers started after the call.
void SetWWWMaxDownloadSize(size_t bytes);
void SetWWWTransferTimeLimit(long seconds);

// The loop the transfers run on: the host's run loop, or a test's own.
class WWWConnectionLoop
{
public:
    virtual ~WWWConnectionLoop() = default;
    virtual void AddFdSource(int fd, std::function<void()> onReadable) = 0;
    virtual void RemoveFdSource(int fd) = 0;
};

// Hands the layer its loop (null takes it back). Transfers started before keep running.
void SetWWWConnectionLoop(WWWConnectionLoop* loop);
// Waits up to the timeout for curl's sockets, its timer or a queued release, handles what is
// ready and delivers the events. True when something was handled.
bool PumpWWWConnections(int timeoutMilliseconds);
// Transfers that have been started and not yet ended.
size_t GetRunningWWWConnectionCount();
// Any thread: the download's reference is released on the main thread at the next pass.
void QueueWWWReleaseOnMainThread(WWW* download);

// A request as a provider builds it: method, URL (without credentials), header fields.
struct VexelWWWRequest
{
    core::string method;
    core::string url;
    HeaderDictionary headers;
    core::string body;
};

// What a request provider is: it builds the request of each connection.
class VexelWWWRequestProvider
{
public:
    virtual ~VexelWWWRequestProvider() = default;
    virtual VexelWWWRequest* AllocRequest(const char* method, const char* url,
                                          const HeaderDictionary& headers) = 0;
};

// The request with the URL, the method and every header field given; no other settings.
class VexelWWWRequestDefaultProvider : public VexelWWWRequestProvider
{
public:
    VexelWWWRequest* AllocRequest(const char* method, const char* url,
                                  const HeaderDictionary& headers) override;
};

class VexelWWWConnectionDelegate
{
public:
    VexelWWWConnectionDelegate() = default;
    virtual ~VexelWWWConnectionDelegate();
    VexelWWWConnectionDelegate(const VexelWWWConnectionDelegate&) = delete;
    VexelWWWConnectionDelegate& operator=(const VexelWWWConnectionDelegate&) = delete;

    // A delegate of the class the delegate setting names, for the URL (user name and
    // password taken out of it), with the download as its receiver; a class that is none
    // of this kind is a programming error and stops the process.
    static VexelWWWConnectionDelegate* NewDelegateWithURL(const char* url, iPhoneWWW* udata);
    // The request of the provider the provider setting names (likewise checked).
    static VexelWWWRequest* NewRequestForHTTPMethod(const char* method, const char* url,
                                                    const HeaderDictionary& headers);

    void InitWithURL(const char* url, iPhoneWWW* udata);
    // Starts the transfer of the request (owned from here on). Bad header fields (CR, LF or
    // NUL anywhere, a name that is no token) end the connection with an error instead.
    void Start(VexelWWWRequest* request);
    // Stops the transfer and drops the received bytes; no event follows.
    void Cleanup();

    const uint8_t* GetData() const { return m_DataSize == 0 ? nullptr : m_Data; }
    size_t GetDataLength() const { return m_DataSize; }
    const core::string& GetURL() const { return m_URL; }
    const core::string& GetUser() const { return m_User; }
    const core::string& GetPassword() const { return m_Password; }
    size_t GetDataCapacity() const { return m_DataCapacity; }

    bool shouldAbort = false;

protected:
    // Sets up the transfer's handle before it starts (its TLS trust, for one).
    virtual void ConfigureTransfer(void* easyHandle);

private:
    friend struct WWWConnectionLayer;
    // curl's callbacks; they only record and queue.
    static size_t OnHeaderLine(char* line, size_t size, size_t count, void* self);
    static size_t OnBodyBytes(char* bytes, size_t size, size_t count, void* self);
    static int OnTransferInfo(void* self, int64_t downloadTotal, int64_t downloadNow, int64_t uploadTotal,
                              int64_t uploadNow);
    // The final head has arrived: queues the response and, for an error status, the error.
    // False when the body is not to be downloaded.
    bool TakeResponse();
    void Done(int result);
    // Appends, growing the block geometrically (a reallocation may move it). False, with the
    // refusal set, when the block cannot grow.
    bool AppendData(const uint8_t* bytes, size_t length);
    bool ReserveData(size_t capacity);
    // Ends the connection before its transfer starts, with the text as its error.
    void Refuse(const char* text);

    iPhoneWWW* m_UserData = nullptr;
    void* m_Easy = nullptr;
    void* m_HeaderList = nullptr;
    VexelWWWRequest* m_Request = nullptr;
    core::string m_URL;
    core::string m_User;
    core::string m_Password;
    HttpResponseHead m_Head;
    // The received bytes, in one block under the network label.
    uint8_t* m_Data = nullptr;
    size_t m_DataSize = 0;
    size_t m_DataCapacity = 0;
    size_t m_MaxDataSize = kDefaultWWWMaxDownloadSize;
    int64_t m_EstimatedLength = 0;
    int64_t m_UploadReported = -1;
    int32_t m_Status = 200;
    bool m_IsHTTP = false;
    bool m_ResponseTaken = false;
    bool m_StopBody = false;
    bool m_Running = false;
    char m_ErrorText[256] = {};
    // Why the connection itself ended the body (too large, out of memory); it takes the place
    // of curl's write error.
    char m_Refusal[96] = {};
};

// Trusts only the anchors set with SetWWWTrustedAnchors (servers with certificates the
// application itself issued).
class VexelWWWConnectionSelfSignedCertDelegate : public VexelWWWConnectionDelegate
{
protected:
    void ConfigureTransfer(void* easyHandle) override;
};

// The certificates, PEM text, that the self-signed delegate anchors on.
void SetWWWTrustedAnchors(core::string pem);

// The class-name settings: a name picks a registered factory or provider at each request.
using WWWConnectionDelegateFactory = VexelWWWConnectionDelegate* (*)();
void RegisterWWWConnectionDelegateClass(const char* name, WWWConnectionDelegateFactory factory);
// The provider is not owned and must outlive its use.
void RegisterWWWRequestProviderClass(const char* name, VexelWWWRequestProvider* provider);
void SetWWWConnectionDelegateClassName(const char* name);
void SetWWWRequestProviderClassName(const char* name);
constexpr const char* kDefaultWWWConnectionDelegateClass = "VexelWWWConnectionDelegate";
constexpr const char* kSelfSignedWWWConnectionDelegateClass = "VexelWWWConnectionSelfSignedCertDelegate";
constexpr const char* kDefaultWWWRequestProviderClass = "VexelWWWRequestDefaultProvider";

// The engine's functions; each returned delegate is owned by the caller (DestroyWWWConnection).
VexelWWWConnectionDelegate* StartWWWConnectionGet(iPhoneWWW* download, const HeaderDictionary& headers,
                                                  const char* url);
// "Content-Length" is the body's length, whatever the headers said.
VexelWWWConnectionDelegate* StartWWWConnectionPost(iPhoneWWW* download, const HeaderDictionary& headers,
                                                   const char* url, const void* body, size_t length);
void DestroyWWWConnection(VexelWWWConnectionDelegate* connection);
const uint8_t* GetWWWConnectionData(const VexelWWWConnectionDelegate* connection);
size_t GetWWWConnectionDataLength(const VexelWWWConnectionDelegate* connection);
const char* GetWWWConnectionURL(const VexelWWWConnectionDelegate* connection);
void AbortWWWConnection(VexelWWWConnectionDelegate* connection);

// Whether a header field may go into a request: a token name, no CR, LF or NUL anywhere.
bool IsValidRequestHeader(core::string_view name, core::string_view value);
