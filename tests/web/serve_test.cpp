// tools/web-serve, the page's development server, over plain sockets: it
// serves the page's files and nothing else of its folder, and clients that
// never finish their request, or too many at once, neither hold it nor keep
// others out once they are gone.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/shell_run.h"

namespace {

const char kServe[] = QTX_SOURCE_DIR "/tools/web-serve";
// How long a test waits for what must come; far beyond the server's own
// time-outs, so that it only ends a test that would otherwise hang.
constexpr int kPatienceMs = 60000;

class WebServe : public ::testing::Test {
 protected:
  void SetUp() override {
    site_ = shell_test::MakeFolder();
    ASSERT_FALSE(site_.empty());
    // The page's files, its data/, a file beside it, and what the page's
    // build keeps in the same folder.
    for (const char* folder : {"/data", "/cmake", "/.git"}) mkdir((site_ + folder).c_str(), 0755);
    for (const char* file : {"/index.html", "/page.js", "/beside.txt", "/data/0.pcx",
                             "/cmake/CMakeCache.txt", "/.git/config", "/.hidden"}) {
      std::ofstream(site_ + file) << "the text of " << file;
    }
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    server_ = fork();
    ASSERT_GE(server_, 0);
    if (server_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      execl(kServe, kServe, "0", "--dir", site_.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    // It prints its address, http://127.0.0.1:PORT/index.html, once it listens.
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    size_t colon = line.rfind(':');
    ASSERT_NE(colon, std::string::npos) << line;
    port_ = std::atoi(line.c_str() + colon + 1);
    ASSERT_GT(port_, 0) << line;
  }
  void TearDown() override {
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
    shell_test::RemoveFolder(site_);
  }

  int Connect() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      close(fd);
      fd = -1;
    }
    return fd;
  }

  // Everything the server sends on fd until it closes the connection
  // (or kPatienceMs pass).
  static std::string ReadToEnd(int fd) {
    std::string reply;
    pollfd p = {fd, POLLIN, 0};
    char buffer[4096];
    while (poll(&p, 1, kPatienceMs) == 1) {
      ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      reply.append(buffer, static_cast<size_t>(n));
    }
    return reply;
  }

  // The status of a whole GET of path, told 503 until the server has room
  // (a client it dropped may still hold its place for a moment).
  int Get(const std::string& path) {
    for (int tries = 0; tries < 100; tries++) {
      std::string reply = Fetch(path, "");
      int status = reply.compare(0, 9, "HTTP/1.0 ") == 0 ? std::atoi(reply.c_str() + 9) : -1;
      if (status != 503) return status;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 503;
  }

  // The whole reply to a GET of path with the extra header lines.
  std::string Fetch(const std::string& path, const std::string& headers) {
    int fd = Connect();
    if (fd < 0) return "";
    std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
                          headers + "\r\n";
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string reply = ReadToEnd(fd);
    close(fd);
    return reply;
  }

  std::string site_;
  pid_t server_ = -1;
  int port_ = 0;
};

TEST_F(WebServe, ServesThePagesFilesAndNothingElseOfItsFolder) {
  struct Case {
    const char* path;
    int status;
  } cases[] = {
      {"/", 200},  // the page
      {"/index.html?seed=3&trace", 200},
      {"/page.js", 200},
      {"/beside.txt", 200},  // a file for input=
      {"/data/0.pcx", 200},
      {"/cmake/CMakeCache.txt", 404},  // a build tree
      {"/cmake/", 404},
      {"/data/", 404},  // no listing
      {"/data", 301},   // a folder's address ends in "/"
      {"/.hidden", 404},
      {"/.git/config", 404},
      {"/data/../cmake/CMakeCache.txt", 404},
      {"/%2e%2e/etc/passwd", 404},
      {"/data/%2e%2e/beside.txt", 404},
      {"/missing.txt", 404},
  };
  for (const Case& c : cases) EXPECT_EQ(Get(c.path), c.status) << c.path;
}

// A header line's value in a reply ("" when it has none).
std::string Header(const std::string& reply, const std::string& name) {
  size_t at = reply.find("\r\n" + name + ": ");
  if (at == std::string::npos || at > reply.find("\r\n\r\n")) return "";
  at += name.size() + 4;
  return reply.substr(at, reply.find("\r\n", at) - at);
}

std::string Body(const std::string& reply) {
  size_t at = reply.find("\r\n\r\n");
  return at == std::string::npos ? "" : reply.substr(at + 4);
}

TEST_F(WebServe, AFileGoesAsTheCopyTheBrowserTakesBestAndAgainOnlyWhenChanged) {
  const std::string copy_of[] = {"the text of ", "the gzip copy of ", "the brotli copy of "};
  std::ofstream(site_ + "/page.js.gz") << copy_of[1] << "/page.js";
  std::ofstream(site_ + "/page.js.br") << copy_of[2] << "/page.js";
  std::ofstream(site_ + "/index.html.gz") << copy_of[1] << "/index.html";
  // A copy older than its file is not its copy any more.
  std::ofstream(site_ + "/index.html.br") << "an old copy of /index.html";
  std::ofstream(site_ + "/beside.txt.gz") << "an old copy of /beside.txt";
  std::ofstream(site_ + "/beside.txt.br") << "an old copy of /beside.txt";
  timespec old_times[2] = {{1000000, 0}, {1000000, 0}};
  for (const char* old : {"/index.html.br", "/beside.txt.gz", "/beside.txt.br"})
    ASSERT_EQ(utimensat(AT_FDCWD, (site_ + old).c_str(), old_times, 0), 0) << old;
  enum Sent { kFile, kGzip, kBrotli };  // what is sent, as copy_of
  struct Case {
    const char* path;
    const char* accept;  // the Accept-Encoding line, or none
    Sent sent;
  } cases[] = {
      {"/page.js", "Accept-Encoding: br\r\n", kBrotli},
      {"/page.js", "Accept-Encoding: gzip\r\n", kGzip},
      {"/page.js", "Accept-Encoding: gzip, br\r\n", kBrotli},  // the same weight: the smaller
      {"/page.js", "Accept-Encoding: gzip, deflate, br\r\n", kBrotli},
      {"/page.js", "Accept-Encoding: br;q=0, gzip\r\n", kGzip},
      {"/page.js", "Accept-Encoding: br;q=0.5, gzip\r\n", kGzip},
      {"/page.js", "Accept-Encoding: br;q=1.0, GZIP;q=0.5\r\n", kBrotli},
      {"/page.js", "Accept-Encoding: br ; q=bad, gzip\r\n", kGzip},
      {"/page.js", "Accept-Encoding: identity\r\n", kFile},
      {"/page.js", "", kFile},
      {"/page.js", "Accept-Encoding: gzip;q=0\r\n", kFile},
      {"/page.js", "Accept-Encoding: *\r\n", kBrotli},
      {"/page.js", "Accept-Encoding: br;q=0, *\r\n", kGzip},
      {"/page.js", "Accept-Encoding: gzip;q=0.000, br;q=0, *\r\n", kFile},
      {"/index.html", "Accept-Encoding: gzip, br\r\n", kGzip},  // an old .br
      {"/index.html", "Accept-Encoding: br\r\n", kFile},
      {"/beside.txt", "Accept-Encoding: gzip, br\r\n", kFile},  // old copies
      {"/data/0.pcx", "Accept-Encoding: gzip, br\r\n", kFile},  // no copy
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.accept);
    std::string reply = Fetch(c.path, c.accept);
    EXPECT_EQ(reply.compare(0, 12, "HTTP/1.0 200"), 0) << reply;
    const std::string body = copy_of[c.sent] + c.path;
    EXPECT_EQ(Body(reply), body);
    const char* const coding[] = {"", "gzip", "br"};
    EXPECT_EQ(Header(reply, "Content-Encoding"), coding[c.sent]);
    EXPECT_EQ(Header(reply, "Content-Length"), std::to_string(body.size()));
    // The copy is the file's type, and the reply differs by the codings taken.
    if (std::string(c.path) == "/page.js") {
      EXPECT_EQ(Header(reply, "Content-type"), "text/javascript");
    }
    EXPECT_EQ(Header(reply, "Vary"), "Accept-Encoding");
    EXPECT_EQ(Header(reply, "Cache-Control"), "no-cache");
  }
  // A return visit asks with the time it has; the file has not changed since.
  std::string first = Fetch("/page.js", "Accept-Encoding: gzip\r\n");
  std::string modified = Header(first, "Last-Modified");
  ASSERT_FALSE(modified.empty()) << first;
  std::string again = Fetch("/page.js", "Accept-Encoding: gzip\r\nIf-Modified-Since: " + modified + "\r\n");
  EXPECT_EQ(again.compare(0, 12, "HTTP/1.0 304"), 0) << again;
  EXPECT_EQ(Body(again), "");
  EXPECT_EQ(Header(again, "Content-Encoding"), "");
}

TEST_F(WebServe, ClientsThatNeverEndTheirRequestAreDroppedAndTheRestTold503) {
  // Far more clients than the server serves at once, each sending half a
  // request and then nothing.
  constexpr int kClients = 150;
  std::vector<pollfd> clients;
  for (int i = 0; i < kClients; i++) {
    int fd = Connect();
    ASSERT_GE(fd, 0) << "connection " << i << " refused";
    const char half[] = "GET /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    send(fd, half, sizeof half - 1, MSG_NOSIGNAL);
    clients.push_back({fd, POLLIN, 0});
  }
  // Each is answered 503 at once or dropped when its header is late: every
  // connection ends.
  int open = kClients, told503 = 0;
  std::vector<std::string> replies(kClients);
  while (open > 0 && poll(clients.data(), clients.size(), kPatienceMs) > 0) {
    for (size_t i = 0; i < clients.size(); i++) {
      if (clients[i].fd < 0 || !clients[i].revents) continue;
      char buffer[512];
      ssize_t n = recv(clients[i].fd, buffer, sizeof buffer, 0);
      if (n > 0) {
        replies[i].append(buffer, static_cast<size_t>(n));
        continue;
      }
      told503 += replies[i].compare(0, 12, "HTTP/1.0 503") == 0;
      close(clients[i].fd);
      clients[i].fd = -1;
      open--;
    }
  }
  for (pollfd& p : clients) {
    if (p.fd >= 0) close(p.fd);
  }
  EXPECT_EQ(open, 0) << "connections the server still holds";
  EXPECT_GT(told503, 0) << "no client was told that the server is busy";
  EXPECT_LT(told503, kClients);
  // Once they are gone, a request is served.
  EXPECT_EQ(Get("/index.html"), 200);
}

TEST_F(WebServe, AHeaderThatTricklesInIsCutOff) {
  // A byte at a time, each well within any time-out of one read.
  int fd = Connect();
  ASSERT_GE(fd, 0);
  const std::string start = "GET /index.html HTTP/1.1\r\nX-Slow: ";
  send(fd, start.data(), start.size(), MSG_NOSIGNAL);
  bool dropped = false;
  for (int waited = 0; waited < kPatienceMs && !dropped; waited += 200) {
    pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, 200) == 1) {
      char buffer[512];
      dropped = recv(fd, buffer, sizeof buffer, 0) <= 0;
    }
    if (!dropped) dropped = send(fd, "x", 1, MSG_NOSIGNAL) != 1;
  }
  close(fd);
  EXPECT_TRUE(dropped) << "the server still waits for the header";
  EXPECT_EQ(Get("/index.html"), 200);
}

}  // namespace
