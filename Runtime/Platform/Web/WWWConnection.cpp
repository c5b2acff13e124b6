/*
 * Runs HTTP, HTTPS and file transfers for downloads on one curl multi handle, without blocking,
 * and reports their progress as queued events. Start sets up an easy handle and adds it to the
 * multi handle; Pump then lets curl work on the sockets and the timer that epoll reports. curl's
 * callbacks run inside that step and only store bytes and queue events, and CollectDone turns
 * ended transfers into closing events. Deliver hands the events to iPhoneWWW after curl has
 * returned, which is why a receiver may destroy its connection there. The shared state sits in one
 * WWWConnectionLayer, of which just the release list is guarded by a mutex.
 */
#include "Runtime/Platform/Web/WWWConnection.h"

#include <curl/curl.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Loading/WWW.h"
#include "Runtime/Platform/Web/iPhoneWWW.h"

namespace
{
// The first reservation of a body: the announced length up to this, then growth as the
// bytes arrive, so that a server announcing gigabytes reserves nothing it does not send.
constexpr size_t kFirstReservationLimit = 1024 * 1024;
// First block size when no length is known, as for file: URLs or a response without a
// Content-Length; AppendData grows it from there.
constexpr size_t kUnknownLengthReservation = 1024;
// Serves two limits in Start: the time allowed for connecting, and how long a transfer may stay
// below one byte per second.
constexpr long kTimeoutSeconds = 60;
constexpr const char* kOutOfMemoryError = "out of memory";

// A successful transfer queues kResponse, then kData if a body came, then kFinished, with kUpload
// in between or ahead while a body is being sent. An error status queues kHttpError followed by
// kResponse and nothing after that. Other failures end with kFailed.
enum class EventKind
{
    kResponse,
    kHttpError,
    kData,
    kUpload,
    kFailed,
    kFinished,
};

// What a and b hold depends on the kind. kResponse has the status in a, the estimated length in b
// and the header text in text; kHttpError has the status in a and the reason in text; kUpload has
// the bytes sent in a and the total in b; kFailed uses text alone. kData and kFinished carry no
// values.
struct Event
{
    Event(VexelWWWConnectionDelegate* target, EventKind what) : connection(target), kind(what) {}

    // Null once Forget has dropped the event; Deliver skips such entries.
    VexelWWWConnectionDelegate* connection;
    EventKind kind;
    int64_t a = 0;
    int64_t b = 0;
    core::string text;
};

// Delegate classes and request providers share one map, so an entry may have just one of the two
// pointers set. Lookups therefore check the pointer they need as well as the presence of the name.
struct NamedClass
{
    WWWConnectionDelegateFactory delegateFactory = nullptr;
    VexelWWWRequestProvider* provider = nullptr;
};

VexelWWWConnectionDelegate* MakeDefaultDelegate()
{
    return new VexelWWWConnectionDelegate();
}

VexelWWWConnectionDelegate* MakeSelfSignedDelegate()
{
    return new VexelWWWConnectionSelfSignedCertDelegate();
}

bool IsHeaderNameChar(char c)
{
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return true;
    // strchr also matches the terminating NUL of its string, so without the first test a NUL
    // character would count as a valid name character.
    return c != '\0' && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

// A class setting that names no class of the right kind: the shell is misconfigured.
[[noreturn]] void StopForProgrammingError(const char* message)
{
    AssertString(message);
    std::fprintf(stderr, "%s\n", message);
    std::abort();
}

bool StartsWithNoCase(const core::string& text, const char* prefix)
{
    const size_t length = std::strlen(prefix);
    return text.size() >= length && strncasecmp(text.c_str(), prefix, length) == 0;
}
} // namespace

// The process's one multi handle, its descriptors and the queues between curl's callbacks
// and the downloads.
struct WWWConnectionLayer
{
    CURLM* multi = nullptr;
    CURLSH* share = nullptr;
    int epollFd = -1;
    int timerFd = -1;
    int releaseFd = -1;
    WWWConnectionLoop* loop = nullptr;
    // Number of connections whose m_Running is true. Start raises it; Done or Cleanup lowers it,
    // whichever comes first, and clears m_Running at the same time so that a transfer is not
    // counted down twice.
    size_t running = 0;
    std::vector<Event> queued;
    std::vector<Event> delivering;
    std::mutex releaseMutex;
    std::vector<WWW*> releases;
    std::map<std::string, NamedClass> classes;
    std::string delegateClass = kDefaultWWWConnectionDelegateClass;
    std::string providerClass = kDefaultWWWRequestProviderClass;
    VexelWWWRequestDefaultProvider defaultProvider;
    std::string anchors;
    size_t maxDownloadSize = kDefaultWWWMaxDownloadSize;
    long transferTimeLimitSeconds = kDefaultWWWTransferTimeLimitSeconds;

    WWWConnectionLayer()
    {
        // A TLS write to a socket the server closed raises SIGPIPE, which multi transfers do
        // not block: the process would end instead of the transfer failing.
        struct sigaction current = {};
        // Only the default action is replaced; a handler that the host has already installed stays
        // in place.
        if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            signal(SIGPIPE, SIG_IGN);
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
        share = curl_share_init();
        // Cookies are the one thing shared, so a cookie set by one transfer is sent by later ones.
        // The share has no lock callbacks, which ties the transfers using it to a single thread.
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
        epollFd = epoll_create1(EPOLL_CLOEXEC);
        timerFd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        releaseFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        // Watch needs epollFd, so the epoll set has to be created before the timer and the release
        // descriptor are added to it.
        Watch(timerFd, EPOLLIN);
        Watch(releaseFd, EPOLLIN);
        curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &OnSocket);
        curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
        curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &OnTimer);
        curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
        classes[kDefaultWWWConnectionDelegateClass].delegateFactory = &MakeDefaultDelegate;
        classes[kSelfSignedWWWConnectionDelegateClass].delegateFactory = &MakeSelfSignedDelegate;
        classes[kDefaultWWWRequestProviderClass].provider = &defaultProvider;
    }

    // Tries to modify the entry first and adds it when that fails. curl reports a new socket and a
    // changed interest through the same callback, so the caller need not track which sockets are
    // already in the set.
    void Watch(int fd, uint32_t events)
    {
        epoll_event event = {};
        event.events = events;
        event.data.fd = fd;
        if (epoll_ctl(epollFd, EPOLL_CTL_MOD, fd, &event) != 0)
            epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &event);
    }

    // curl calls this whenever its interest in a socket changes. CURL_POLL_INOUT sets both bits,
    // and CURL_POLL_REMOVE takes the socket out of the set.
    static int OnSocket(CURL*, curl_socket_t socket, int what, void* self, void*)
    {
        WWWConnectionLayer& layer = *static_cast<WWWConnectionLayer*>(self);
        if (what == CURL_POLL_REMOVE)
        {
            epoll_ctl(layer.epollFd, EPOLL_CTL_DEL, socket, nullptr);
            return 0;
        }
        uint32_t events = 0;
        if (what == CURL_POLL_IN || what == CURL_POLL_INOUT)
            events |= EPOLLIN;
        if (what == CURL_POLL_OUT || what == CURL_POLL_INOUT)
            events |= EPOLLOUT;
        layer.Watch(socket, events);
        return 0;
    }

    // Only arms the timer, even for a timeout of 0. Calling curl_multi_socket_action from here
    // would re-enter curl from its own callback, so the expiry is handled in Pump.
    static int OnTimer(CURLM*, long timeoutMilliseconds, void* self)
    {
        WWWConnectionLayer& layer = *static_cast<WWWConnectionLayer*>(self);
        if (timeoutMilliseconds < 0)
            layer.ArmTimer(-1);
        else
            layer.ArmTimer(timeoutMilliseconds);
        return 0;
    }

    // -1 disarms; 0 fires at once.
    void ArmTimer(long milliseconds)
    {
        // The zeroed it_interval makes this a one-shot timer, and an it_value of zero disarms it.
        // That is why a request for 0 ms is written as 1 ns. For 1500 ms the result is 1 s and
        // 500,000,000 ns.
        itimerspec spec = {};
        if (milliseconds >= 0)
        {
            spec.it_value.tv_sec = milliseconds / 1000;
            spec.it_value.tv_nsec = (milliseconds % 1000) * 1000000L;
            if (milliseconds == 0)
                spec.it_value.tv_nsec = 1;
        }
        timerfd_settime(timerFd, 0, &spec, nullptr);
    }

    // Handles what epoll reports, then delivers. True when anything was ready.
    bool Pump(int timeoutMilliseconds)
    {
        epoll_event events[64];
        // Takes at most 64 descriptors per pass. The set is level-triggered, so others that are
        // ready are reported by the next call. If the wait fails, ready is -1: the loop is
        // skipped, yet queued events and releases are still handled.
        const int ready = epoll_wait(epollFd, events, 64, timeoutMilliseconds);
        for (int i = 0; i < ready; ++i)
        {
            const int fd = events[i].data.fd;
            if (fd == releaseFd)
            {
                // Reading resets the eventfd's counter; left unread, the descriptor would stay
                // readable and wake the loop again at once. The releases themselves run at the end
                // of the pass.
                uint64_t count = 0;
                (void)!read(releaseFd, &count, sizeof(count));
                continue;
            }
            int stillRunning = 0;
            if (fd == timerFd)
            {
                uint64_t expirations = 0;
                (void)!read(timerFd, &expirations, sizeof(expirations));
                // Tells curl that time has passed, which starts newly added transfers and lets
                // curl apply its timeouts. A timer armed by Refuse also ends up here, with the aim
                // of reaching Deliver below.
                curl_multi_socket_action(multi, CURL_SOCKET_TIMEOUT, 0, &stillRunning);
                continue;
            }
            int flags = 0;
            if (events[i].events & EPOLLIN)
                flags |= CURL_CSELECT_IN;
            if (events[i].events & EPOLLOUT)
                flags |= CURL_CSELECT_OUT;
            // epoll reports errors and hang-ups without being asked for them. Passing them on lets
            // curl notice a broken connection even when neither reading nor writing is possible.
            if (events[i].events & (EPOLLERR | EPOLLHUP))
                flags |= CURL_CSELECT_ERR;
            curl_multi_socket_action(multi, fd, flags, &stillRunning);
        }
        // The order matters: body events were queued by the curl calls above, CollectDone puts the
        // closing event behind them, and Deliver then sends both in that sequence. Releases come
        // last, after the receivers have had their events.
        CollectDone();
        Deliver();
        RunReleases();
        return ready > 0;
    }

    void CollectDone()
    {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left))
        {
            if (message->msg != CURLMSG_DONE)
                continue;
            VexelWWWConnectionDelegate* connection = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&connection));
            // Copied out before Done runs, because Done removes the handle from the multi handle
            // and the message may not be read after that.
            const CURLcode result = message->data.result;
            if (connection != nullptr)
                connection->Done(result);
        }
    }

    void Queue(Event event) { queued.push_back(std::move(event)); }

    // Swaps the queue into a second vector before walking it, so an event queued by a handler goes
    // to the other vector and cannot move the entries being read. The outer loop repeats until
    // handlers add nothing more, so their new events go out in the same pass.
    void Deliver()
    {
        while (!queued.empty())
        {
            delivering.swap(queued);
            for (size_t i = 0; i < delivering.size(); ++i)
            {
                Event& event = delivering[i];
                if (event.connection == nullptr)
                    continue;
                // Looked up for each event, since an earlier handler in this batch may have
                // cleaned up the connection. In that case Forget has already set event.connection
                // to null.
                iPhoneWWW* download = event.connection->m_UserData;
                if (download == nullptr)
                    continue;
                switch (event.kind)
                {
                case EventKind::kResponse:
                    iPhoneWWW::OnResponse(download, static_cast<int32_t>(event.a), event.b,
                                          event.text.empty() ? nullptr : event.text.c_str());
                    break;
                case EventKind::kHttpError:
                    iPhoneWWW::OnHttpError(download, static_cast<int32_t>(event.a), event.text.c_str());
                    break;
                case EventKind::kData:
                    // The length is read at delivery, so one event covers the bytes that have
                    // arrived by then, however many chunks brought them.
                    iPhoneWWW::OnDataReceived(download, event.connection->GetDataLength(),
                                              event.connection->m_EstimatedLength);
                    break;
                case EventKind::kUpload:
                    iPhoneWWW::OnUploadProgress(download, event.a, event.b);
                    break;
                case EventKind::kFailed:
                    iPhoneWWW::OnFailed(download, event.text.c_str());
                    break;
                case EventKind::kFinished:
                    iPhoneWWW::OnFinished(download);
                    break;
                }
            }
            delivering.clear();
        }
    }

    // Drops every event of the connection, queued or being delivered.
    void Forget(VexelWWWConnectionDelegate* connection)
    {
        // Entries are nulled, not erased. This may run inside a handler called by Deliver, where
        // erasing would shift the entries under its loop and destroy the text the handler is still
        // reading.
        for (Event& event : queued)
            if (event.connection == connection)
                event.connection = nullptr;
        for (Event& event : delivering)
            if (event.connection == connection)
                event.connection = nullptr;
    }

    // The list is swapped out under the lock and released outside it. Other threads are not held
    // up by Release, and a Release that leads to another QueueWWWReleaseOnMainThread does not wait
    // on a mutex this thread holds; that entry is left for the next pass.
    void RunReleases()
    {
        std::vector<WWW*> due;
        {
            std::lock_guard<std::mutex> lock(releaseMutex);
            due.swap(releases);
        }
        for (WWW* download : due)
            download->Release();
    }
};

namespace
{
// Created on first use and never destroyed, so calls made while the process exits still find it.
// Initialisation of a local static is thread-safe, which matters because
// QueueWWWReleaseOnMainThread may be the first caller.
WWWConnectionLayer& Layer()
{
    static WWWConnectionLayer* layer = new WWWConnectionLayer();
    return *layer;
}
} // namespace

void SetWWWConnectionLoop(WWWConnectionLoop* loop)
{
    WWWConnectionLayer& layer = Layer();
    if (layer.loop != nullptr)
        layer.loop->RemoveFdSource(layer.epollFd);
    layer.loop = loop;
    // The loop calls this when the epoll descriptor is already readable, so the pump uses a
    // timeout of 0 and does not block the loop.
    if (loop != nullptr)
        loop->AddFdSource(layer.epollFd, [] { Layer().Pump(0); });
}

bool PumpWWWConnections(int timeoutMilliseconds)
{
    // The value goes straight to epoll_wait: 0 only polls, and -1 waits without limit.
    return Layer().Pump(timeoutMilliseconds);
}

size_t GetRunningWWWConnectionCount()
{
    return Layer().running;
}

void QueueWWWReleaseOnMainThread(WWW* download)
{
    if (download == nullptr)
        return;
    WWWConnectionLayer& layer = Layer();
    {
        std::lock_guard<std::mutex> lock(layer.releaseMutex);
        // The pointer is stored before the eventfd is written, so the pass that the write wakes
        // finds it in the list. Several writes before a pass add up in the counter and cause a
        // single wake-up.
        layer.releases.push_back(download);
    }
    const uint64_t one = 1;
    (void)!write(layer.releaseFd, &one, sizeof(one));
}

VexelWWWRequest* VexelWWWRequestDefaultProvider::AllocRequest(const char* method, const char* url,
                                                              const HeaderDictionary& headers)
{
    // The raw pointer passes to the connection in Start, and Cleanup deletes it.
    VexelWWWRequest* request = new VexelWWWRequest();
    request->method = method;
    request->url = url;
    request->headers = headers;
    return request;
}

void RegisterWWWConnectionDelegateClass(const char* name, WWWConnectionDelegateFactory factory)
{
    // Registering a name again replaces its factory, and a provider stored under the same name is
    // kept.
    Layer().classes[name].delegateFactory = factory;
}

void RegisterWWWRequestProviderClass(const char* name, VexelWWWRequestProvider* provider)
{
    Layer().classes[name].provider = provider;
}

void SetWWWConnectionDelegateClassName(const char* name)
{
    // The name is not checked here. An unknown one stops the process later, when
    // NewDelegateWithURL looks it up.
    Layer().delegateClass = name != nullptr ? name : "";
}

void SetWWWRequestProviderClassName(const char* name)
{
    Layer().providerClass = name != nullptr ? name : "";
}

void SetWWWTrustedAnchors(core::string pem)
{
    // Replaces the previous anchors as a whole. Transfers already configured keep the copy curl
    // made for them.
    Layer().anchors.assign(pem.data(), pem.size());
}

void SetWWWMaxDownloadSize(size_t bytes)
{
    // Start copies this into the connection, so a running transfer keeps the limit it began with.
    Layer().maxDownloadSize = bytes;
}

void SetWWWTransferTimeLimit(long seconds)
{
    // Passed to CURLOPT_TIMEOUT when a transfer starts; curl takes 0 there as no limit.
    Layer().transferTimeLimitSeconds = seconds;
}

bool IsValidRequestHeader(core::string_view name, core::string_view value)
{
    if (name.empty())
        return false;
    for (const char c : name)
        if (!IsHeaderNameChar(c))
            return false;
    // A CR or LF would end the header line early and turn the rest of the value into further
    // header fields. An empty value passes; Start has a special form for it.
    for (const char c : value)
        if (c == '\r' || c == '\n' || c == '\0')
            return false;
    return true;
}

VexelWWWConnectionDelegate::~VexelWWWConnectionDelegate()
{
    // Covers a delegate that is deleted directly, so that neither curl nor the event queues keep a
    // pointer to it.
    Cleanup();
}

VexelWWWConnectionDelegate* VexelWWWConnectionDelegate::NewDelegateWithURL(const char* url, iPhoneWWW* udata)
{
    WWWConnectionLayer& layer = Layer();
    const auto found = layer.classes.find(layer.delegateClass);
    if (found == layer.classes.end() || found->second.delegateFactory == nullptr)
    {
        StopForProgrammingError("You MUST subclass VexelWWWConnectionDelegate");
    }
    VexelWWWConnectionDelegate* delegate = found->second.delegateFactory();
    delegate->InitWithURL(url, udata);
    return delegate;
}

VexelWWWRequest* VexelWWWConnectionDelegate::NewRequestForHTTPMethod(const char* method, const char* url,
                                                                     const HeaderDictionary& headers)
{
    WWWConnectionLayer& layer = Layer();
    const auto found = layer.classes.find(layer.providerClass);
    if (found == layer.classes.end() || found->second.provider == nullptr)
    {
        StopForProgrammingError("You MUST implement VexelWWWRequestProvider protocol");
    }
    return found->second.provider->AllocRequest(method, url, headers);
}

void VexelWWWConnectionDelegate::InitWithURL(const char* url, iPhoneWWW* udata)
{
    m_UserData = udata;
    m_URL = url != nullptr ? url : "";
    // A URL with a user is rebuilt without user and password; others stay as given.
    CURLU* parts = curl_url();
    // CURLU_NON_SUPPORT_SCHEME lets URLs with schemes unknown to curl be parsed too. If parsing
    // fails, the URL stays as given with no credentials. With "user:p%40ss" in front of the host,
    // m_User becomes "user" and m_Password "p@ss", since both are URL-decoded.
    if (curl_url_set(parts, CURLUPART_URL, m_URL.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK)
    {
        char* user = nullptr;
        if (curl_url_get(parts, CURLUPART_USER, &user, CURLU_URLDECODE) == CURLUE_OK && user != nullptr)
        {
            m_User = user;
            char* password = nullptr;
            if (curl_url_get(parts, CURLUPART_PASSWORD, &password, CURLU_URLDECODE) == CURLUE_OK &&
                password != nullptr)
                m_Password = password;
            curl_free(password);
            curl_url_set(parts, CURLUPART_USER, nullptr, 0);
            curl_url_set(parts, CURLUPART_PASSWORD, nullptr, 0);
            char* stripped = nullptr;
            if (curl_url_get(parts, CURLUPART_URL, &stripped, 0) == CURLUE_OK && stripped != nullptr)
                m_URL = stripped;
            curl_free(stripped);
        }
        curl_free(user);
    }
    curl_url_cleanup(parts);
    // Decides whether header lines are collected and whether TakeResponse reads a status. It need
    // not change later, because redirects are limited to http and https.
    m_IsHTTP = StartsWithNoCase(m_URL, "http://") || StartsWithNoCase(m_URL, "https://");
}

void VexelWWWConnectionDelegate::ConfigureTransfer(void*) {}

void VexelWWWConnectionSelfSignedCertDelegate::ConfigureTransfer(void* easyHandle)
{
    const std::string& anchors = Layer().anchors;
    curl_blob blob = {};
    blob.data = const_cast<char*>(anchors.data());
    blob.len = anchors.size();
    // Makes curl keep its own copy, so the anchors may be replaced while the transfer runs.
    blob.flags = CURL_BLOB_COPY;
    curl_easy_setopt(static_cast<CURL*>(easyHandle), CURLOPT_CAINFO_BLOB, &blob);
}

namespace
{
// The local file a file: URL names, when it exists and is no regular file (a device, a FIFO,
// a folder): reading it would never end or never start. "" otherwise.
core::string NonRegularLocalFile(const core::string& url)
{
    if (!StartsWithNoCase(url, "file:"))
        return "";
    core::string found;
    CURLU* parts = curl_url();
    char* path = nullptr;
    // The path is decoded so that, for example, "%20" is looked up as a space, as it is named on
    // disk.
    if (curl_url_set(parts, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parts, CURLUPART_PATH, &path, CURLU_URLDECODE) == CURLUE_OK && path != nullptr)
    {
        struct stat info = {};
        // stat follows symbolic links, so a link to a device is judged by its target. A missing
        // file gives an empty result here and is left for curl to report.
        if (stat(path, &info) == 0 && !S_ISREG(info.st_mode))
            found = path;
    }
    curl_free(path);
    curl_url_cleanup(parts);
    return found;
}
} // namespace

void VexelWWWConnectionDelegate::Refuse(const char* text)
{
    WWWConnectionLayer& layer = Layer();
    Event failed{this, EventKind::kFailed};
    failed.text = text;
    layer.Queue(std::move(failed));
    // No curl transfer exists to wake the loop, so the timer is set to fire at once. The failure
    // is thus delivered by a later pass and not inside Start, when the caller does not have the
    // connection pointer yet.
    layer.ArmTimer(0);
}

void VexelWWWConnectionDelegate::Start(VexelWWWRequest* request)
{
    WWWConnectionLayer& layer = Layer();
    // Stored before the checks, so that Cleanup also frees the request of a connection that is
    // refused below.
    m_Request = request;
    for (const auto& [name, value] : request->headers)
    {
        if (!IsValidRequestHeader(name, value))
        {
            ErrorString(Format("WWW request header refused (a name must be a token; no CR, LF or NUL): %s",
                               core::string(name).c_str())
                            .c_str());
            Refuse("Invalid request header");
            return;
        }
    }
    const core::string local = NonRegularLocalFile(request->url);
    if (!local.empty())
    {
        ErrorString(Format("WWW refused a local file that is not a regular file: %s", local.c_str()).c_str());
        Refuse("Not a regular file");
        return;
    }
    m_MaxDataSize = layer.maxDownloadSize;

    CURL* easy = curl_easy_init();
    m_Easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, request->url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // Leaves out file, which the line above allows for the first URL, so a server cannot redirect
    // a download to a local file.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 16L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, kTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, layer.transferTimeLimitSeconds);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SHARE, layer.share);
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // curl writes its messages into this member, so the buffer has to live as long as the easy
    // handle; Cleanup frees the handle before the object goes away.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_ErrorText);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeaderLine);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBodyBytes);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &OnTransferInfo);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    // curl calls the transfer-info callback only when its progress meter is switched on, which
    // this does.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    // Credentials go only in answer to a challenge, once, and only to the URL's own host
    // (curl keeps them from redirected hosts unless told otherwise).
    if (!m_User.empty() && !m_Password.empty())
    {
        curl_easy_setopt(easy, CURLOPT_USERNAME, m_User.c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, m_Password.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPAUTH, CURLAUTH_ANY);
    }

    curl_slist* list = nullptr;
    for (const auto& [name, value] : request->headers)
    {
        // For curl, "Name:" with nothing after it means leaving the header out, while "Name;"
        // sends it with an empty value.
        const core::string line = value.empty() ? name + ";" : name + ": " + value;
        list = curl_slist_append(list, line.c_str());
    }
    // Without it curl would wait for a "100 Continue" before sending a large body.
    list = curl_slist_append(list, "Expect:");
    m_HeaderList = list;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
    if (request->method == "POST")
    {
        // The size is given explicitly because the body may contain NUL bytes. curl does not copy
        // data set through CURLOPT_POSTFIELDS, so the request's body must stay unchanged until
        // Cleanup has freed the handle.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request->body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request->body.data());
    }
    // Called after the common options and before the handle joins the multi handle, so an override
    // can replace a setting made above and still affect the whole transfer.
    ConfigureTransfer(easy);
    if (curl_multi_add_handle(layer.multi, easy) == CURLM_OK)
    {
        m_Running = true;
        ++layer.running;
    }
}

void VexelWWWConnectionDelegate::Cleanup()
{
    WWWConnectionLayer& layer = Layer();
    // Comes first, so that no pending event can reach the download once its connection is torn
    // down.
    layer.Forget(this);
    if (m_Easy != nullptr)
    {
        if (m_Running)
        {
            // The handle must leave the multi handle before it is freed. A transfer that has ended
            // was already removed in Done, which m_Running shows.
            curl_multi_remove_handle(layer.multi, static_cast<CURL*>(m_Easy));
            m_Running = false;
            --layer.running;
        }
        curl_easy_cleanup(static_cast<CURL*>(m_Easy));
        m_Easy = nullptr;
    }
    // The header list and the request body are used by the easy handle without a copy, so they are
    // freed only after curl_easy_cleanup.
    curl_slist_free_all(static_cast<curl_slist*>(m_HeaderList));
    m_HeaderList = nullptr;
    delete m_Request;
    m_Request = nullptr;
    FreeWithLabel(m_Data, kMemNetwork);
    m_Data = nullptr;
    m_DataSize = 0;
    m_DataCapacity = 0;
    m_UserData = nullptr;
}

size_t VexelWWWConnectionDelegate::OnHeaderLine(char* line, size_t size, size_t count, void* self)
{
    VexelWWWConnectionDelegate& connection = *static_cast<VexelWWWConnectionDelegate*>(self);
    // Only HTTP has header text; other schemes answer as a plain 200.
    if (connection.m_IsHTTP)
        connection.m_Head.AddLine(line, size * count);
    // Returning any other count would make curl fail the transfer, so lines that are not recorded
    // still count as consumed.
    return size * count;
}

// Runs at the first body bytes, or from Done when there were none, and not at the end of a head,
// because a redirect or an authentication challenge is followed by another head. Later calls only
// repeat the answer.
bool VexelWWWConnectionDelegate::TakeResponse()
{
    if (m_ResponseTaken)
        return !m_StopBody;
    m_ResponseTaken = true;
    WWWConnectionLayer& layer = Layer();
    m_Status = 200;
    Event response{this, EventKind::kResponse};
    if (m_IsHTTP && m_Head.GetStatus() != 0)
    {
        m_Status = m_Head.GetStatus();
        curl_off_t length = -1;
        curl_easy_getinfo(static_cast<CURL*>(m_Easy), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        // curl gives -1 for an unknown length; this becomes 0, which OnBodyBytes takes as not
        // announced.
        m_EstimatedLength = length > 0 ? length : 0;
        response.text = m_Head.GetHeaderText();
    }
    response.a = m_Status;
    response.b = m_EstimatedLength;
    // For a 404 this queues kHttpError with its reason, then the response below, and sets
    // m_StopBody. OnBodyBytes then returns 0, curl ends the transfer with a write error, and Done
    // adds no further event.
    if (m_Status < 200 || m_Status > 299)
    {
        Event error{this, EventKind::kHttpError};
        error.a = m_Status;
        error.text = HttpStatusReason(m_Status);
        layer.Queue(std::move(error));
        m_StopBody = true;
    }
    layer.Queue(std::move(response));
    return !m_StopBody;
}

size_t VexelWWWConnectionDelegate::OnBodyBytes(char* bytes, size_t size, size_t count, void* self)
{
    VexelWWWConnectionDelegate& connection = *static_cast<VexelWWWConnectionDelegate*>(self);
    const size_t length = size * count;
    // Returning 0 for a non-empty chunk makes curl stop with CURLE_WRITE_ERROR; the refusals below
    // use the same means.
    if (connection.shouldAbort)
        return 0;
    if (!connection.TakeResponse())
        return 0;
    // The bytes arrive decoded: a small compressed body may stand for gigabytes.
    if (length > connection.m_MaxDataSize - connection.m_DataSize)
    {
        std::snprintf(connection.m_Refusal, sizeof(connection.m_Refusal),
                      "Download is larger than the size limit of %zu bytes", connection.m_MaxDataSize);
        return 0;
    }
    if (connection.m_DataCapacity == 0)
    {
        // An announced 300 bytes reserves 300, an announced 5,000,000 reserves 1,048,576, and no
        // announcement reserves 1024. The announced length counts encoded bytes, so a decoded body
        // may outgrow it; AppendData handles that.
        const int64_t announced = connection.m_EstimatedLength;
        if (!connection.ReserveData(announced > 0 ? std::min<size_t>(announced, kFirstReservationLimit)
                                                  : kUnknownLengthReservation))
            return 0;
    }
    if (!connection.AppendData(reinterpret_cast<const uint8_t*>(bytes), length))
        return 0;
    WWWConnectionLayer& layer = Layer();
    // Skips the event when the last one queued is already a data event of this connection. Three
    // chunks in one pass thus give a single OnDataReceived with the full length.
    if (layer.queued.empty() || layer.queued.back().connection != &connection ||
        layer.queued.back().kind != EventKind::kData)
        layer.Queue(Event{&connection, EventKind::kData});
    return length;
}

bool VexelWWWConnectionDelegate::ReserveData(size_t capacity)
{
    if (capacity <= m_DataCapacity)
        return true;
    void* grown =
        ReallocateWithLabel(m_Data, capacity, kDefaultMemoryAlignment, kMemNetwork, 0, __FILE__, __LINE__);
    // A refused growth keeps the bytes so far (the old block stays valid) and ends the transfer.
    if (grown == nullptr)
    {
        std::snprintf(m_Refusal, sizeof(m_Refusal), "%s", kOutOfMemoryError);
        return false;
    }
    m_Data = static_cast<uint8_t*>(grown);
    m_DataCapacity = capacity;
    return true;
}

bool VexelWWWConnectionDelegate::AppendData(const uint8_t* bytes, size_t length)
{
    // Grows to the larger of what is needed and double the capacity, the doubling capped at the
    // size limit. With capacity 1024 and 1000 bytes held, 100 more lead to 2048, while 5000 more
    // lead to 6000.
    if (length > m_DataCapacity - m_DataSize &&
        !ReserveData(std::max(m_DataSize + length, std::min(m_DataCapacity * 2, m_MaxDataSize))))
        return false;
    std::memcpy(m_Data + m_DataSize, bytes, length);
    m_DataSize += length;
    return true;
}

int VexelWWWConnectionDelegate::OnTransferInfo(void* self, int64_t, int64_t, int64_t uploadTotal,
                                               int64_t uploadNow)
{
    VexelWWWConnectionDelegate& connection = *static_cast<VexelWWWConnectionDelegate*>(self);
    // m_UploadReported starts at -1, so a first report of 0 bytes sent is passed on too. Repeated
    // calls with an unchanged count queue nothing, and a transfer without an upload has a total of
    // 0.
    if (uploadTotal > 0 && uploadNow != connection.m_UploadReported)
    {
        connection.m_UploadReported = uploadNow;
        Event upload{&connection, EventKind::kUpload};
        upload.a = uploadNow;
        upload.b = uploadTotal;
        Layer().Queue(std::move(upload));
    }
    return 0;
}

// Takes the handle out of the multi handle but keeps it and the received bytes until Cleanup, so
// that TakeResponse can still query it and receivers can still read the data.
void VexelWWWConnectionDelegate::Done(int result)
{
    WWWConnectionLayer& layer = Layer();
    if (m_Running)
    {
        curl_multi_remove_handle(layer.multi, static_cast<CURL*>(m_Easy));
        m_Running = false;
        --layer.running;
    }
    // An aborted transfer, and one whose error status was reported, say nothing more.
    if (shouldAbort && !m_StopBody && result == CURLE_WRITE_ERROR)
        return;
    if (m_StopBody)
        return;
    if (result == CURLE_OK)
    {
        // A response without a body has not been taken yet.
        TakeResponse();
        // Needed again here because TakeResponse may just have found an error status on a response
        // without a body, and kFinished must not follow it.
        if (m_StopBody)
            return;
        layer.Queue(Event{this, EventKind::kFinished});
        return;
    }
    Event failed{this, EventKind::kFailed};
    // The most specific text wins: the connection's own refusal, then curl's detailed message,
    // then the general text for the result code.
    if (m_Refusal[0] != '\0')
        failed.text = m_Refusal;
    else
        failed.text =
            m_ErrorText[0] != '\0' ? m_ErrorText : curl_easy_strerror(static_cast<CURLcode>(result));
    layer.Queue(std::move(failed));
}

VexelWWWConnectionDelegate* StartWWWConnectionGet(iPhoneWWW* download, const HeaderDictionary& headers,
                                                  const char* url)
{
    VexelWWWConnectionDelegate* connection = VexelWWWConnectionDelegate::NewDelegateWithURL(url, download);
    connection->Start(
        VexelWWWConnectionDelegate::NewRequestForHTTPMethod("GET", connection->GetURL().c_str(), headers));
    return connection;
}

VexelWWWConnectionDelegate* StartWWWConnectionPost(iPhoneWWW* download, const HeaderDictionary& headers,
                                                   const char* url, const void* body, size_t length)
{
    VexelWWWConnectionDelegate* connection = VexelWWWConnectionDelegate::NewDelegateWithURL(url, download);
    VexelWWWRequest* request =
        VexelWWWConnectionDelegate::NewRequestForHTTPMethod("POST", connection->GetURL().c_str(), headers);
    // Copies the caller's body, so the caller may free its buffer once this function returns. The
    // length is explicit because the bytes may include NULs.
    request->body.assign(static_cast<const char*>(body), length);
    auto& fields = request->headers;
    // Removes the caller's Content-Length fields in any letter case before adding one, so that the
    // request does not carry two differing lengths.
    fields.erase(std::remove_if(fields.begin(), fields.end(),
                                [](const auto& field)
                                { return strcasecmp(field.first.c_str(), "Content-Length") == 0; }),
                 fields.end());
    fields.emplace_back("Content-Length", Format("%d", static_cast<int>(length)));
    connection->Start(request);
    return connection;
}

void DestroyWWWConnection(VexelWWWConnectionDelegate* connection)
{
    if (connection == nullptr)
        return;
    // Also allowed from inside an event handler, because Deliver does not touch the connection
    // again after the handler returns.
    connection->Cleanup();
    delete connection;
}

const uint8_t* GetWWWConnectionData(const VexelWWWConnectionDelegate* connection)
{
    // The pointer holds until more data arrives or the connection is cleaned up, since growing the
    // block may move it. It is null while no bytes are held.
    return connection != nullptr ? connection->GetData() : nullptr;
}

size_t GetWWWConnectionDataLength(const VexelWWWConnectionDelegate* connection)
{
    return connection != nullptr ? connection->GetDataLength() : 0;
}

const char* GetWWWConnectionURL(const VexelWWWConnectionDelegate* connection)
{
    // The string belongs to the connection and must not be used after DestroyWWWConnection.
    return connection != nullptr ? connection->GetURL().c_str() : "";
}

void AbortWWWConnection(VexelWWWConnectionDelegate* connection)
{
    // Only sets a flag, which takes effect when the next body bytes arrive. Events already queued
    // are still delivered, and the caller still has to destroy the connection.
    if (connection != nullptr)
        connection->shouldAbort = true;
}
