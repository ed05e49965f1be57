#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tavlo {

// A small HTTP/1.1 server on 127.0.0.1 and an ephemeral port, in this
// process, for tests of the real HTTP client. One thread per connection;
// each answers one GET by its path (query included, else the path alone)
// and closes. A silent route accepts and never answers until the server
// stops. Stopping closes every connection and joins every thread.
class LoopbackHttpServer {
  public:
    struct Route {
        int status = 200;
        std::string body;
        std::string location;  // a redirect's target
        bool silent = false;
        bool sendsLength = true;  // without: the body ends when the connection closes
        // A chunked body followed by trailers without end, until the client
        // hangs up or the server stops.
        bool floodsTrailers = false;

        static Route answer(int status, std::string body) {
            Route r;
            r.status = status;
            r.body = std::move(body);
            return r;
        }
        static Route unannounced(std::string body) {
            Route r = answer(200, std::move(body));
            r.sendsLength = false;
            return r;
        }
        static Route redirect(std::string location) {
            Route r = answer(302, "");
            r.location = std::move(location);
            return r;
        }
        static Route trailerFlood(std::string body) {
            Route r = answer(200, std::move(body));
            r.floodsTrailers = true;
            return r;
        }
        static Route silence() {
            Route r;
            r.silent = true;
            return r;
        }
    };

    LoopbackHttpServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 16);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~LoopbackHttpServer() { stop(); }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    void route(const std::string& path, Route route) {
        std::lock_guard<std::mutex> guard(mutex_);
        routes_[path] = std::move(route);
    }
    // Each request's head (request line and headers), in arrival order.
    std::vector<std::string> requests() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return requests_;
    }

    void stop() {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            if (stopping_) {
                return;
            }
            stopping_ = true;
            for (int fd : connections_) {
                ::shutdown(fd, SHUT_RDWR);
            }
        }
        silence_.notify_all();
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        acceptor_.join();
        std::vector<std::thread> handlers;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            handlers.swap(handlers_);
        }
        for (auto& t : handlers) {
            t.join();
        }
    }

  private:
    void acceptLoop() {
        for (;;) {
            int fd = ::accept(listener_, nullptr, nullptr);
            std::lock_guard<std::mutex> guard(mutex_);
            if (fd < 0 || stopping_) {
                if (fd >= 0) {
                    ::close(fd);
                }
                return;
            }
            connections_.push_back(fd);
            handlers_.emplace_back([this, fd] { serve(fd); });
        }
    }

    void serve(int fd) {
        std::string head;
        char buffer[1024];
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                break;
            }
            head.append(buffer, static_cast<std::size_t>(n));
        }
        std::string target;
        if (auto first = head.find(' '); first != std::string::npos) {
            target = head.substr(first + 1, head.find(' ', first + 1) - first - 1);
        }
        Route r = Route::answer(404, "not found");
        {
            std::unique_lock<std::mutex> guard(mutex_);
            requests_.push_back(head);
            auto it = routes_.find(target);
            if (it == routes_.end()) {
                it = routes_.find(target.substr(0, target.find('?')));
            }
            if (it != routes_.end()) {
                r = it->second;
            }
            if (r.silent) {
                silence_.wait(guard, [this] { return stopping_; });
            }
        }
        if (r.floodsTrailers) {
            floodTrailers(fd, r.body);
        } else if (!r.silent) {
            std::string response = "HTTP/1.1 " + std::to_string(r.status) + " Status\r\n";
            if (!r.location.empty()) {
                response += "Location: " + r.location + "\r\n";
            }
            if (r.sendsLength) {
                response += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
            }
            response += "Connection: close\r\n\r\n" + r.body;
            sendAll(fd, response);
        }
        ::shutdown(fd, SHUT_RDWR);
        std::lock_guard<std::mutex> guard(mutex_);
        std::erase(connections_, fd);
        ::close(fd);
    }

    static bool sendAll(int fd, const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    void floodTrailers(int fd, const std::string& body) {
        std::ostringstream chunk;
        chunk << std::hex << body.size();
        std::string start =
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nTrailer: X-Pad\r\n"
            "Connection: close\r\n\r\n" +
            chunk.str() + "\r\n" + body + "\r\n0\r\n";
        const std::string trailer = "X-Pad: " + std::string(1000, 'p') + "\r\n";
        std::string block;
        for (int i = 0; i < 64; ++i) {
            block += trailer;
        }
        if (!sendAll(fd, start)) {
            return;
        }
        // Bounded, so a client that never stops reading still ends the test: 1 GiB.
        for (int i = 0; i < 16384; ++i) {
            {
                std::lock_guard<std::mutex> guard(mutex_);
                if (stopping_) {
                    return;
                }
            }
            if (!sendAll(fd, block)) {
                return;
            }
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::condition_variable silence_;
    bool stopping_ = false;
    std::map<std::string, Route> routes_;
    std::vector<std::string> requests_;
    std::vector<int> connections_;
    std::vector<std::thread> handlers_;
};

}  // namespace tavlo
