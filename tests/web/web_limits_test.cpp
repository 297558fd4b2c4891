// The server against clients that do not play fair: floods of every kind
// (bodies, headers, slow and idle connections, event streams) each bounded
// in the server's memory while a normal request is still answered; the
// token; the headers every answer carries.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "host/web/web_server.h"
#include "host_test_support.h"

namespace {

using Json = nlohmann::json;

// The resident memory of this process (the server runs in it), in bytes.
size_t ResidentBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
  }
  return 0;
}

// A raw TCP connection to the server, for what no well-behaved client sends.
class RawClient {
 public:
  explicit RawClient(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawClient() {
    if (writer_.joinable()) {
      shutdown(fd_, SHUT_RDWR);
      writer_.join();
    }
    close(fd_);
  }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool connected() const { return connected_; }
  bool Send(const std::string& text) {
    return send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
  }
  // Sends `piece` `times` times from a thread of its own, or until the
  // server stops reading, while the answer is read.
  void SendInBackground(std::string start, std::string piece, size_t times, std::string end) {
    writer_ = std::thread([this, start, piece, times, end] {
      if (!Send(start)) return;
      for (size_t i = 0; i < times; ++i) {
        if (!Send(piece)) return;
      }
      Send(end);
    });
  }
  // What the server sent until it closed or `seconds` passed.
  std::string Answer(int seconds = 60) {
    std::string answer;
    char buffer[4096];
    while (true) {
      pollfd entry{fd_, POLLIN, 0};
      if (poll(&entry, 1, seconds * 1000) <= 0) break;
      const ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      answer.append(buffer, static_cast<size_t>(got));
      // One answer is enough for the event streams, which do not end.
      if (answer.find("\r\n\r\n") != std::string::npos &&
          answer.find("event:") != std::string::npos)
        break;
    }
    return answer;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
  std::thread writer_;
};

int StatusOf(const std::string& answer) {
  return answer.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(answer.c_str() + 9) : 0;
}

// Every answer, whoever writes it, forbids framing and sniffing.
void ExpectProtectiveHeaders(const std::string& answer) {
  for (const char* header :
       {"X-Frame-Options: DENY\r\n", "Content-Security-Policy: frame-ancestors 'none'\r\n",
        "X-Content-Type-Options: nosniff\r\n"}) {
    EXPECT_NE(answer.find(header), std::string::npos) << header << " missing in\n"
                                                      << answer.substr(0, 400);
  }
}

class WebLimits : public ::testing::Test {
 protected:
  virtual host::web::ServeOptions Options() const {
    host::web::ServeOptions options;
    options.port = 0;
    options.time_limit = 2.0;
    options.request_deadline = std::chrono::milliseconds(1500);
    return options;
  }
  void SetUp() override {
    options_ = Options();
    std::vector<std::string> skipped;
    auto roster = host::web::EngineRoster::Load(
        host_test::Lineup({host_test::OtterPath(), std::string(PLUGIN_DIR) + "/Kite.rvs"}),
        &skipped);
    ASSERT_EQ(roster.engines().size(), 2u);
    server_ = std::make_unique<host::web::WebServer>(std::move(roster), options_);
    std::string error;
    port_ = server_->Bind(&error);
    ASSERT_GT(port_, 0) << error;
    thread_ = std::thread([this] { server_->Run(); });
  }
  void TearDown() override {
    if (server_) server_->Stop();
    if (thread_.joinable()) thread_.join();
  }

  // A normal request, answered in full.
  void ExpectServed(const httplib::Headers& headers = {}) {
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(60, 0);
    const httplib::Result list = client.Get("/api/engines", headers);
    ASSERT_TRUE(list) << httplib::to_string(list.error());
    EXPECT_EQ(list->status, 200) << list->body;
    EXPECT_EQ(Json::parse(list->body, nullptr, false)["engines"].size(), 2u);
  }

  // A request line with this server's Host header.
  std::string Request(const std::string& line) const {
    return line + "Host: 127.0.0.1:" + std::to_string(port_) + "\r\n";
  }

  host::web::ServeOptions options_;
  std::unique_ptr<host::web::WebServer> server_;
  int port_ = -1;
  std::thread thread_;
};

// Each flood is refused with its status, costs the server little memory and
// leaves it answering others.
TEST_F(WebLimits, FloodsAreRefusedWithinBoundedMemory) {
  const std::string post = "POST /api/play HTTP/1.1\r\n";
  const std::string json = "Content-Type: application/json\r\n";
  const std::string header_line = "X-Filler: " + std::string(4000, 'h') + "\r\n";
  struct Case {
    std::string name, start, piece;
    size_t times;
    std::string end;
    int status;
    std::string says;
  };
  const std::vector<Case> cases = {
      // 256 MiB in chunks of 64 KiB: read whole, it took the server past 1 GB.
      {"chunked body", Request(post) + json + "Transfer-Encoding: chunked\r\n\r\n",
       "10000\r\n" + std::string(0x10000, ' ') + "\r\n", 4096, "0\r\n\r\n", 413, "larger than"},
      {"declared body", Request(post) + json + "Content-Length: 10000000000\r\n\r\n",
       std::string(0x10000, ' '), 64, "", 413, "larger than"},
      {"body without a length", Request(post) + json + "\r\n", std::string(0x10000, ' '), 4096, "",
       413, "larger than"},
      {"thousands of headers", Request("GET /api/engines HTTP/1.1\r\n"), header_line, 20000, "\r\n",
       431, "headers are larger"},
      {"many short headers", Request("GET /api/engines HTTP/1.1\r\n"), "X: y\r\n", 2000, "\r\n",
       431, "header lines"},
      {"an endless header line", Request("GET /api/engines HTTP/1.1\r\n") + "X-Long: ",
       std::string(0x10000, 'x'), 1024, "\r\n\r\n", 431, "headers are larger"},
      {"an endless request line", "GET /", std::string(0x10000, 'a'), 1024, " HTTP/1.1\r\n\r\n",
       431, "headers are larger"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = ResidentBytes();
    RawClient flood(port_);
    ASSERT_TRUE(flood.connected());
    flood.SendInBackground(c.start, c.piece, c.times, c.end);
    const std::string answer = flood.Answer();
    EXPECT_EQ(StatusOf(answer), c.status) << answer.substr(0, 300);
    EXPECT_NE(answer.find(c.says), std::string::npos) << answer.substr(0, 300);
    ExpectProtectiveHeaders(answer);
    ExpectServed();
    EXPECT_LT(ResidentBytes(), before + (32u << 20)) << "from " << before;
  }
}

// Slow senders, idle kept-alive connections and event streams hold no
// thread that requests need: far more of each than the server has threads.
TEST_F(WebLimits, SlowIdleAndStreamingClientsLeaveTheServerAnswering) {
  const size_t before = ResidentBytes();
  {
    // 40 connections sending a header line now and then, never done.
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 40; ++i) {
      slow.push_back(std::make_unique<RawClient>(port_));
      ASSERT_TRUE(slow.back()->connected());
      ASSERT_TRUE(slow.back()->Send(Request("GET /api/engines HTTP/1.1\r\n")));
    }
    for (int round = 0; round < 3; ++round) {
      for (auto& client : slow) client->Send("X-Slow: " + std::to_string(round) + "\r\n");
      ExpectServed();
    }
    // Past the deadline each is answered 408 and closed.
    for (auto& client : slow) {
      const std::string answer = client->Answer();
      EXPECT_EQ(StatusOf(answer), 408) << answer.substr(0, 200);
      ExpectProtectiveHeaders(answer);
    }
  }
  {
    // 40 kept-alive connections after one request each.
    std::vector<std::unique_ptr<httplib::Client>> idle;
    for (int i = 0; i < 40; ++i) {
      idle.push_back(std::make_unique<httplib::Client>("127.0.0.1", port_));
      idle.back()->set_keep_alive(true);
      const httplib::Result answer = idle.back()->Get("/api/engines");
      ASSERT_TRUE(answer);
      EXPECT_EQ(answer->status, 200);
    }
    ExpectServed();
    // Each still serves another request on its connection.
    for (auto& client : idle) {
      const httplib::Result answer = client->Get("/api/engines");
      ASSERT_TRUE(answer);
      EXPECT_EQ(answer->status, 200);
    }
  }
  {
    // 20 event streams of one slow match.
    httplib::Client client("127.0.0.1", port_);
    const httplib::Result started = client.Post(
        "/api/watch", R"({"engines":["Otter","Kite"],"pace_ms":10000})", "application/json");
    ASSERT_TRUE(started);
    ASSERT_EQ(started->status, 202) << started->body;
    const std::string id = Json::parse(started->body)["id"];
    std::vector<std::unique_ptr<RawClient>> streams;
    for (int i = 0; i < 20; ++i) {
      streams.push_back(std::make_unique<RawClient>(port_));
      ASSERT_TRUE(
          streams.back()->Send(Request("GET /api/watch/" + id + "/events HTTP/1.1\r\n") + "\r\n"));
      const std::string answer = streams.back()->Answer();
      EXPECT_EQ(StatusOf(answer), 200) << answer.substr(0, 200);
      EXPECT_NE(answer.find("event: snapshot"), std::string::npos);
    }
    ExpectServed();
    client.Post(("/api/watch/" + id + "/stop").c_str(), "{}", "application/json");
  }
  EXPECT_LT(ResidentBytes(), before + (32u << 20)) << "from " << before;
}

// One client may hold so many connections and no more; the others are
// answered 503 at once, and once it lets go it is served again.
TEST_F(WebLimits, ConnectionsOfOneClientAreBounded) {
  std::vector<std::unique_ptr<RawClient>> held;
  for (int i = 0; i < 64; ++i) {
    held.push_back(std::make_unique<RawClient>(port_));
    ASSERT_TRUE(held.back()->connected());
  }
  RawClient extra(port_);
  const std::string answer = extra.Answer();
  EXPECT_EQ(StatusOf(answer), 503) << answer.substr(0, 200);
  EXPECT_NE(answer.find("too many connections from 127.0.0.1"), std::string::npos);
  ExpectProtectiveHeaders(answer);
  held.clear();
  // The server notices the closed connections as they come.
  for (int i = 0; i < 600; ++i) {
    httplib::Client client("127.0.0.1", port_);
    const httplib::Result list = client.Get("/api/engines");
    if (list && list->status != 503) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ExpectServed();
}

}  // namespace
