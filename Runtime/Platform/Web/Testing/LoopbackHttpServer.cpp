/*
 * Runs a small HTTP or HTTPS server on the loopback address whose replies are chosen by the
 * request's path. The constructor binds a free port, prepares the certificate if TLS is wanted and
 * starts the accepting thread, which gives each connection a worker thread. A worker parses one
 * request at a time, records it and answers, keeping the connection while writes succeed and the
 * path allows it. One mutex guards the files, the recorded requests and the open sockets. The
 * destructor wakes blocked threads by shutting their sockets down, then joins them.
 */
#include "Runtime/Platform/Web/Testing/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

namespace
{
std::string Base64(const std::string& text)
{
    // Four characters for each started group of three bytes, plus the NUL that EVP_EncodeBlock
    // writes. Three bytes of text need 4 + 1 = 5; the returned length of 4 then drops the NUL.
    std::string out(4 * ((text.size() + 2) / 3) + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    out.resize(length);
    return out;
}

// A self-signed certificate for 127.0.0.1 with a fresh P-256 key, in the context.
std::string MakeCertificate(SSL_CTX* context)
{
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    // The field counts from zero, so 2 means version 3, the one that allows extensions.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Valid from an hour ago until a day ahead, so a small clock difference does not matter.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
    X509_set_pubkey(certificate, key);
    // The name belongs to the certificate and is edited in place, so it is not freed here.
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    // Issuer and subject are the same name, as a self-signed certificate requires.
    X509_set_issuer_name(certificate, name);
    X509V3_CTX extensions;
    X509V3_set_ctx_nodb(&extensions);
    X509V3_set_ctx(&extensions, certificate, certificate, nullptr, nullptr, 0);
    // Clients match an IP address against the alternative name. The CA flag and the signing usage
    // let a client that loads this certificate as an authority verify it with itself.
    const char* const kExtensions[][2] = {{"subjectAltName", "IP:127.0.0.1"},
                                          {"basicConstraints", "critical,CA:TRUE"},
                                          {"keyUsage", "critical,digitalSignature,keyCertSign"}};
    for (const auto& [extensionName, value] : kExtensions)
    {
        X509_EXTENSION* extension = X509V3_EXT_conf(nullptr, &extensions, extensionName, value);
        // The certificate stores a copy, so the extension is freed right after.
        X509_add_ext(certificate, extension, -1);
        X509_EXTENSION_free(extension);
    }
    // The signature covers the fields set above, so signing comes after all of them.
    X509_sign(certificate, key, EVP_sha256());
    // The context takes its own references to certificate and key, which is why both can be freed
    // below.
    SSL_CTX_use_certificate(context, certificate);
    SSL_CTX_use_PrivateKey(context, key);
    BIO* memory = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(memory, certificate);
    char* data = nullptr;
    // The pointer leads into the BIO's own memory, so the text is copied before the BIO is freed.
    const long length = BIO_get_mem_data(memory, &data);
    std::string pem(data, static_cast<size_t>(length));
    BIO_free(memory);
    X509_free(certificate);
    EVP_PKEY_free(key);
    return pem;
}

// Plain or TLS byte stream over one accepted socket.
struct Stream
{
    int socket;
    // Null means a plain socket; both methods choose their calls by it.
    SSL* ssl = nullptr;

    // Repeats until all bytes are out, since a send may take only part of them. False means the
    // connection can no longer be used.
    bool Write(const std::string& bytes)
    {
        size_t sent = 0;
        while (sent < bytes.size())
        {
            // SSL_write takes an int length, so each call is limited to 1 MiB.
            const int chunk = static_cast<int>(std::min<size_t>(bytes.size() - sent, 1 << 20));
            const long written = ssl != nullptr ? SSL_write(ssl, bytes.data() + sent, chunk)
                                                : send(socket, bytes.data() + sent, chunk, MSG_NOSIGNAL);
            if (written <= 0)
                return false;
            sent += static_cast<size_t>(written);
        }
        return true;
    }

    // Zero or less means closed or failed, for the plain and the TLS case alike.
    long Read(char* buffer, size_t size)
    {
        return ssl != nullptr ? SSL_read(ssl, buffer, static_cast<int>(size)) : recv(socket, buffer, size, 0);
    }
};

std::string Response(int status, const std::string& reason, const std::string& body,
                     const std::string& extraHeaders = "")
{
    // The blank line follows the extra headers directly, so each of those must bring its own CR
    // LF.
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extraHeaders + "\r\n" + body;
}

bool StartsWith(const std::string& text, const char* prefix)
{
    // A text shorter than the prefix compares unequal, so it needs no length test.
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}
} // namespace

std::string LoopbackRequest::Header(const std::string& name) const
{
    // Names match without regard to case and the first match wins. A missing header and an empty
    // one both give an empty string; HasHeader tells them apart.
    for (const auto& [key, value] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0)
            return value;
    return "";
}

bool LoopbackRequest::HasHeader(const std::string& name) const
{
    for (const auto& header : headers)
        if (strcasecmp(header.first.c_str(), name.c_str()) == 0)
            return true;
    return false;
}

LoopbackHttpServer::LoopbackHttpServer(bool tls) : m_TLS(tls)
{
    // Applies to the whole process. TLS writes go through OpenSSL, which has no per-call flag like
    // MSG_NOSIGNAL, and a closed peer would otherwise end the process.
    signal(SIGPIPE, SIG_IGN);
    m_Listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname reads back which it was.
    address.sin_port = 0;
    if (bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(m_Listener, 128) != 0)
        throw std::runtime_error("loopback server: cannot listen");
    socklen_t length = sizeof(address);
    getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_Port = ntohs(address.sin_port);
    if (m_TLS)
    {
        m_Context = SSL_CTX_new(TLS_server_method());
        m_CertificatePem = MakeCertificate(m_Context);
    }
    // Started last, because the workers it creates use the TLS context.
    m_Acceptor = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // Set before the shutdown, so the accepting thread finds the flag when it wakes.
    m_Stopping = true;
    shutdown(m_Listener, SHUT_RDWR);
    // Once the accepting thread has ended, no worker or socket is added, and the worker list can
    // be walked without the lock.
    m_Acceptor.join();
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Wakes workers blocked in a read or write. The lock is released before the joins, as a
        // finishing worker takes it to remove its socket.
        for (const int open : m_OpenSockets)
            shutdown(open, SHUT_RDWR);
    }
    for (std::thread& worker : m_Workers)
        worker.join();
    close(m_Listener);
    if (m_Context != nullptr)
        SSL_CTX_free(m_Context);
}

std::string LoopbackHttpServer::Url(const std::string& path) const
{
    // The path is appended as it is, so it needs its leading slash.
    return std::string(m_TLS ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_Port) + path;
}

void LoopbackHttpServer::SetFile(const std::string& name, std::string bytes)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Replaces a file of the same name. A reply already being sent works on its own copy.
    m_Files[name] = std::move(bytes);
}

std::vector<LoopbackRequest> LoopbackHttpServer::GetRequests() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Returns a copy made under the lock, so the caller can inspect it while workers add more.
    return m_Requests;
}

size_t LoopbackHttpServer::GetRequestCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests.size();
}

void LoopbackHttpServer::AcceptLoop()
{
    while (!m_Stopping)
    {
        const int accepted = accept4(m_Listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (accepted < 0)
        {
            // The destructor's shutdown makes accept fail; a failure at another time is simply
            // tried again.
            if (m_Stopping)
                return;
            continue;
        }
        // Held across both additions, so a worker that finishes at once cannot look for its socket
        // before it is listed. Finished threads stay in the list until the destructor joins them.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_OpenSockets.push_back(accepted);
        m_Workers.emplace_back([this, accepted] { Serve(accepted); });
    }
}

void LoopbackHttpServer::Serve(int socket)
{
    Stream stream{socket};
    const int one = 1;
    // Sends small writes at once instead of gathering them, which the slowly paced replies below
    // rely on.
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    if (m_TLS)
    {
        stream.ssl = SSL_new(m_Context);
        SSL_set_fd(stream.ssl, socket);
        if (SSL_accept(stream.ssl) <= 0)
        {
            SSL_free(stream.ssl);
            close(socket);
            return;
        }
    }
    // Bytes read but not yet used. A read can bring part of a request or the start of the next
    // one, so the rest is carried over between rounds.
    std::string pending;
    char buffer[16384];
    bool keepAlive = true;
    while (keepAlive && !m_Stopping)
    {
        size_t headEnd;
        while ((headEnd = pending.find("\r\n\r\n")) == std::string::npos)
        {
            const long got = stream.Read(buffer, sizeof(buffer));
            if (got <= 0)
            {
                keepAlive = false;
                break;
            }
            pending.append(buffer, static_cast<size_t>(got));
        }
        if (!keepAlive)
            break;
        LoopbackRequest request;
        const std::string head = pending.substr(0, headEnd);
        // The 4 is the length of the CR LF CR LF that ends the head.
        pending.erase(0, headEnd + 4);
        size_t lineEnd = head.find("\r\n");
        const std::string requestLine = head.substr(0, lineEnd);
        const size_t space = requestLine.find(' ');
        request.method = requestLine.substr(0, space);
        // The text between the first and the last space. In "GET /ok HTTP/1.1" these are at 3 and
        // 7, so 7 - 3 - 1 = 3 characters remain: "/ok".
        request.target = requestLine.substr(space + 1, requestLine.rfind(' ') - space - 1);
        // With no header lines the first search already gave npos and the loop is skipped. The end
        // moves forward before a line without a colon is passed over, so the loop always advances.
        while (lineEnd != std::string::npos)
        {
            const size_t start = lineEnd + 2;
            lineEnd = head.find("\r\n", start);
            const std::string line =
                head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
            const size_t colon = line.find(':');
            if (colon == std::string::npos)
                continue;
            size_t valueStart = colon + 1;
            while (valueStart < line.size() && line[valueStart] == ' ')
                ++valueStart;
            request.headers.emplace_back(line.substr(0, colon), line.substr(valueStart));
        }
        // Without the header the text is empty and converts to 0, meaning no body.
        const size_t bodyLength = static_cast<size_t>(std::atoll(request.Header("Content-Length").c_str()));
        // Part of the body may have arrived together with the head, so only the missing rest is
        // read.
        while (pending.size() < bodyLength)
        {
            const long got = stream.Read(buffer, sizeof(buffer));
            if (got <= 0)
                break;
            pending.append(buffer, static_cast<size_t>(got));
        }
        request.body = pending.substr(0, bodyLength);
        pending.erase(0, std::min(bodyLength, pending.size()));
        {
            // Recorded before the reply, so a client that has its answer can already find the
            // request in the list.
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Requests.push_back(request);
        }

        const std::string& target = request.target;
        if (target == "/ok")
            keepAlive = stream.Write(Response(200, "OK", "hello", "X-First: 1\r\nX-Second: two\r\n"));
        else if (StartsWith(target, "/status/"))
        {
            // Skips the 8 characters of "/status/"; "/status/404" answers 404.
            const int status = std::atoi(target.c_str() + 8);
            keepAlive = stream.Write(Response(status, "Whatever", "body of " + std::to_string(status),
                                              "X-Error-Header: kept\r\n"));
        }
        else if (target == "/redirect-file")
            keepAlive = stream.Write(Response(302, "Found", "", "Location: file:///etc/hostname\r\n"));
        else if (StartsWith(target, "/redirect/"))
            keepAlive =
                stream.Write(Response(302, "Found", "moved", "Location: /" + target.substr(10) + "\r\n"));
        else if (target == "/chunked")
            keepAlive = stream.Write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                     "a\r\nchunk-one \r\n9\r\nchunk-two\r\n0\r\n\r\n");
        else if (target == "/noheaders-length")
        {
            // With no length given, only the end of the connection marks the end of the body, so
            // it has to close.
            stream.Write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nunknown length");
            keepAlive = false;
        }
        else if (target == "/announce-huge")
        {
            // Announces 4000000000 bytes, more than a signed 32-bit number holds, but sends ten
            // and closes.
            stream.Write(
                "HTTP/1.1 200 OK\r\nContent-Length: 4000000000\r\nConnection: close\r\n\r\n0123456789");
            keepAlive = false;
        }
        else if (target == "/slow")
        {
            // 4194304 bytes make 256 blocks of 16384. The first two go out back to back, and a
            // pause follows every block but the first, so the whole body takes over 12 seconds.
            const size_t total = 4 << 20;
            keepAlive =
                stream.Write("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(total) + "\r\n\r\n");
            std::string block(16384, 's');
            for (size_t sent = 0; keepAlive && sent < total && !m_Stopping; sent += block.size())
            {
                keepAlive = stream.Write(block);
                if (sent > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            // A stop can cut the body short of its announced length, so the connection is not used
            // again.
            keepAlive = false;
        }
        else if (target == "/trickle")
        {
            keepAlive = stream.Write("HTTP/1.1 200 OK\r\nContent-Length: 4096\r\n\r\n");
            for (int block = 0; keepAlive && block < 4 && !m_Stopping; ++block)
            {
                // Pausing before each block sends the head out alone first. The four blocks of
                // 1024 fill the announced 4096 bytes in at least 200 ms.
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                keepAlive = stream.Write(std::string(1024, 't'));
            }
        }
        else if (target == "/drip")
        {
            keepAlive = stream.Write("HTTP/1.1 200 OK\r\nContent-Length: 300\r\n\r\n");
            for (int sent = 0; keepAlive && sent < 300 && !m_Stopping; ++sent)
            {
                // One byte every 100 ms: data keeps coming, yet 300 bytes take at least 30
                // seconds.
                keepAlive = stream.Write("d");
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        else if (StartsWith(target, "/files/") || StartsWith(target, "/gzip/"))
        {
            // The query is the client's business: the same file answers any.
            const size_t prefix = StartsWith(target, "/gzip/") ? 6 : 7;
            // For "/files/a.bin?x=1" the question mark is at 12, so 12 - 7 = 5 characters give
            // "a.bin".
            const std::string name =
                target.substr(prefix, target.find('?') == std::string::npos ? std::string::npos
                                                                            : target.find('?') - prefix);
            std::string body;
            bool found = false;
            {
                // The bytes are copied under the lock and sent after it is released, so a slow
                // client does not hold up other workers.
                std::lock_guard<std::mutex> lock(m_Mutex);
                auto file = m_Files.find(name);
                found = file != m_Files.end();
                if (found)
                    body = file->second;
            }
            // Nothing is compressed here: the stored bytes must already be gzip data, and this
            // path only adds the header.
            const std::string encoding = prefix == 6 ? "Content-Encoding: gzip\r\n" : "";
            keepAlive = found ? stream.Write(Response(200, "OK", body, encoding))
                              : stream.Write(Response(404, "Not Found", "no such file"));
        }
        else if (StartsWith(target, "/zeros/"))
            keepAlive = stream.Write(Response(200, "OK", std::string(std::atoll(target.c_str() + 7), 'z')));
        else if (StartsWith(target, "/bytes/"))
        {
            const size_t count = static_cast<size_t>(std::atoll(target.c_str() + 7));
            std::string body(count, '\0');
            // The pattern repeats every 251 bytes, a prime, so it does not line up with
            // power-of-two blocks: byte 256 is 5, not 0. A lost or shifted block therefore shows.
            for (size_t i = 0; i < count; ++i)
                body[i] = static_cast<char>(i % 251);
            keepAlive = stream.Write(Response(200, "OK", body));
        }
        else if (StartsWith(target, "/auth/"))
        {
            const std::string path = target.substr(0, target.find('?'));
            // The search starts behind "/auth/". In "/auth/me/pw" the slash is at 8, giving the
            // user "me" and the password "pw".
            const size_t split = path.find('/', 6);
            const std::string expected =
                "Basic " + Base64(path.substr(6, split - 6) + ":" + path.substr(split + 1));
            // A request without the header compares an empty string and gets the challenge; the
            // connection stays open for another try.
            if (request.Header("Authorization") == expected)
                keepAlive = stream.Write(Response(200, "OK", "welcome"));
            else
                keepAlive = stream.Write(Response(401, "Unauthorized", "who are you",
                                                  "WWW-Authenticate: Basic realm=\"test\"\r\n"));
        }
        else if (target == "/latin1")
            keepAlive = stream.Write(Response(
                200, "OK", "caf\xe9", "Content-Type: text/plain; charset= 'iso-8859-1'; format=flowed\r\n"));
        else if (target == "/cookie/set")
            keepAlive = stream.Write(Response(200, "OK", "set", "Set-Cookie: flavour=oat; Path=/\r\n"));
        else if (target == "/cookie/get")
            keepAlive = stream.Write(Response(200, "OK", request.Header("Cookie")));
        else if (target == "/echo")
        {
            // Method and target, then the headers in arrival order, a blank line and the body, so
            // a client can compare what it sent.
            std::string echoed = request.method + " " + request.target + "\n";
            for (const auto& [name, value] : request.headers)
                echoed += name + ": " + value + "\n";
            echoed += "\n" + request.body;
            keepAlive = stream.Write(Response(200, "OK", echoed));
        }
        else
            keepAlive = stream.Write(Response(404, "Not Found", "no such thing"));
    }
    if (stream.ssl != nullptr)
    {
        // Tells the peer that the stream ended on purpose; a single call does not wait for the
        // peer's answer.
        SSL_shutdown(stream.ssl);
        SSL_free(stream.ssl);
    }
    {
        // The number leaves the list before the close, because the system may give a closed number
        // to another socket, which the destructor would then shut down.
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (size_t i = 0; i < m_OpenSockets.size(); ++i)
            if (m_OpenSockets[i] == socket)
            {
                m_OpenSockets.erase(m_OpenSockets.begin() + static_cast<long>(i));
                break;
            }
    }
    close(socket);
}
