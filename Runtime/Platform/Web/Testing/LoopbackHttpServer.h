#pragma once

// A small HTTP/1.1 server for tests of the downloads, on 127.0.0.1 at a free port, one
// thread per connection; with TLS it serves a certificate for 127.0.0.1 that it makes at
// start (nothing is stored on disk). Routes:
//   /ok                  200, "hello" with its length
//   /status/<code>       that status, body "body of <code>" with its length
//   /redirect/<path>     302 to /<path>; /redirect-file 302 to file:///etc/hostname
//   /chunked             200, chunked body "chunk-one chunk-two"
//   /noheaders-length    200, body "unknown length", no length, connection closed at end
//   /slow                200, announces 4 MiB, sends 16 KiB then one block each 50 ms
//   /trickle             200, 4096 bytes in four blocks 50 ms apart
//   /drip                200, announces 300 bytes, sends one each 100 ms
//   /zeros/<n>           200, n bytes 'z' (quick to make, for benchmarks)
//   /bytes/<n>           200, n bytes of a repeating pattern (i % 251)
//   /announce-huge       200, announces 4 GB, sends 10 bytes and closes
//   /auth/<user>/<pass>  401 with a Basic challenge unless the request carries those
//                        credentials, then 200 "welcome"
//   /cookie/set, /cookie/get   set a cookie; echo the Cookie header back
//   /echo                200, the request's head and body as received
//   /latin1              200, "café" in ISO-8859-1, the charset quoted and followed by ';'
//   /files/<name>        200, the bytes set for the name (any query ignored), else 404
//   /gzip/<name>         the same, said to be gzip-encoded (the bytes set are the encoded body)
// Every request is recorded.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct ssl_ctx_st;

struct LoopbackRequest
{
    std::string method;
    std::string target;
    // Names as sent, in order.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first value of the header (names compared ignoring case), or "" when absent.
    std::string Header(const std::string& name) const;
    bool HasHeader(const std::string& name) const;
};

class LoopbackHttpServer
{
public:
    explicit LoopbackHttpServer(bool tls = false);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int GetPort() const { return m_Port; }
    // "http://127.0.0.1:<port>" (https with TLS) followed by the path.
    std::string Url(const std::string& path) const;
    // The server certificate, PEM (with TLS).
    const std::string& GetCertificatePem() const { return m_CertificatePem; }
    // What /files/<name> serves from now on.
    void SetFile(const std::string& name, std::string bytes);
    std::vector<LoopbackRequest> GetRequests() const;
    size_t GetRequestCount() const;

private:
    void AcceptLoop();
    void Serve(int socket);

    bool m_TLS;
    int m_Listener = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stopping{false};
    std::thread m_Acceptor;
    mutable std::mutex m_Mutex;
    std::vector<std::thread> m_Workers;
    std::vector<int> m_OpenSockets;
    std::vector<LoopbackRequest> m_Requests;
    std::map<std::string, std::string> m_Files;
    std::string m_CertificatePem;
    ssl_ctx_st* m_Context = nullptr;
};
