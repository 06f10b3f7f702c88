#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/net/LocalHttpServer.h"
#include "platform/net/HttpGet.h"

namespace drovanel {
namespace {

using namespace std::chrono_literals;
using testing::Gate;
using testing::LocalHttpServer;

// Bounds every wait for the worker thread; a request that hangs fails the test instead.
constexpr auto WORKER_LIMIT = 20s;

HttpResponse Fetch(const std::string& url, HttpOptions options = {}) {
  auto get = HttpGet::Start(url, options);
  EXPECT_EQ(get->Url(), url);
  if (!get->WaitFor(WORKER_LIMIT)) {
    ADD_FAILURE() << "the request to " << url << " did not finish";
    return {};
  }
  EXPECT_EQ(get->Progress(), 1.f);
  return get->Response();
}

class HttpGetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& routes = _server.Routes();
    routes.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello from the island", "text/plain");
    });
    routes.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content("status body", "text/plain");
    });
    routes.Get(R"(/sized/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "text/plain");
    });
    routes.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      const size_t total = std::stoul(req.matches[1]);
      res.set_chunked_content_provider(
          "text/plain", [total](size_t offset, httplib::DataSink& sink) {
            if (offset < total) {
              const std::string piece(std::min<size_t>(100, total - offset), 'y');
              sink.write(piece.data(), piece.size());
            } else {
              sink.done();
            }
            return true;
          });
    });
    routes.Get("/moved",
               [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    routes.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/hostname");
    });
    routes.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
      _gate.Pass(10s);
      res.set_content("late", "text/plain");
    });
    ASSERT_TRUE(_server.Start());
  }
  void TearDown() override { _gate.Open(); }  // let a held handler finish before the server stops

  Gate _gate;
  LocalHttpServer _server;
};

TEST_F(HttpGetTest, SuccessfulGetCarriesStatusAndBody) {
  const HttpResponse response = Fetch(_server.Url("/hello"));
  EXPECT_TRUE(response.Ok());
  EXPECT_FALSE(response.networkError);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "hello from the island");
  EXPECT_TRUE(response.error.empty());
}

TEST_F(HttpGetTest, StatusOutsideTwoHundredsIsNotOk) {
  struct Case {
    long status;
    bool ok;
    const char* error;
  };
  const Case cases[] = {{404, false, "HTTP 404"},
                        {500, false, "HTTP 500"},
                        {302, false, "HTTP 302"},
                        {204, true, ""},
                        {299, true, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // A 302 without a Location header stays a 302.
    const HttpResponse response = Fetch(_server.Url("/status/" + std::to_string(c.status)));
    EXPECT_FALSE(response.networkError);
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(response.Ok(), c.ok);
    EXPECT_EQ(response.error, c.error);
  }
}

TEST_F(HttpGetTest, RedirectsAreFollowedOnlyToHttp) {
  const HttpResponse moved = Fetch(_server.Url("/moved"));
  EXPECT_TRUE(moved.Ok());
  EXPECT_EQ(moved.body, "hello from the island");

  const HttpResponse toFile = Fetch(_server.Url("/to-file"));
  EXPECT_FALSE(toFile.Ok());
  EXPECT_TRUE(toFile.networkError);
  EXPECT_TRUE(toFile.body.empty());
}

TEST_F(HttpGetTest, OtherSchemesAreRefused) {
  for (const std::string& url :
       {std::string("file:///etc/hostname"), std::string("ftp://127.0.0.1/x"),
        std::string("dict://127.0.0.1/x"), std::string("not a url")}) {
    SCOPED_TRACE(url);
    const HttpResponse response = Fetch(url);
    EXPECT_TRUE(response.networkError);
    EXPECT_FALSE(response.Ok());
    EXPECT_FALSE(response.error.empty());
    EXPECT_TRUE(response.body.empty());
  }
}

TEST_F(HttpGetTest, BodiesBeyondTheLimitAreANetworkError) {
  struct Case {
    const char* path;
    bool ok;
  };
  // Sized answers announce their length up front; chunked ones only tell as they arrive.
  const Case cases[] = {{"/sized/1000", true},
                        {"/sized/1001", false},
                        {"/chunked/1000", true},
                        {"/chunked/1001", false},
                        {"/chunked/50000", false}};
  HttpOptions options;
  options.maxBodyBytes = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const HttpResponse response = Fetch(_server.Url(c.path), options);
    EXPECT_EQ(response.Ok(), c.ok) << response.error;
    if (c.ok) {
      EXPECT_EQ(response.body.size(), 1000u);
    } else {
      EXPECT_TRUE(response.networkError);
      EXPECT_NE(response.error.find("too large"), std::string::npos) << response.error;
      EXPECT_TRUE(response.body.empty());
    }
  }
}

TEST_F(HttpGetTest, RefusedConnectionIsANetworkError) {
  // A socket that is bound but not listening: connecting to it is refused, and nobody else can
  // take the port while the test holds it.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t size = sizeof address;
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size), 0);
  const int port = ntohs(address.sin_port);

  const HttpResponse response = Fetch("http://127.0.0.1:" + std::to_string(port) + "/hello");
  ::close(fd);
  EXPECT_TRUE(response.networkError);
  EXPECT_EQ(response.status, 0);
  EXPECT_FALSE(response.error.empty());
}

TEST_F(HttpGetTest, SlowServerRunsIntoTheTimeout) {
  HttpOptions options;
  options.timeoutSeconds = 1;
  const HttpResponse response = Fetch(_server.Url("/held"), options);
  EXPECT_TRUE(response.networkError);
  EXPECT_NE(response.error.find("timed out"), std::string::npos) << response.error;
  // The handler was still holding its answer when the request gave up.
  EXPECT_FALSE(_gate.Passed());
}

TEST_F(HttpGetTest, DestroyingARunningRequestAbortsIt) {
  HttpOptions options;
  options.timeoutSeconds = 60;
  auto get = HttpGet::Start(_server.Url("/held"), options);
  ASSERT_TRUE(_gate.WaitArrived(WORKER_LIMIT));
  EXPECT_FALSE(get->IsDone());
  get.reset();  // waits for the worker, which must give up without the server's answer
  EXPECT_FALSE(_gate.Passed());
}

}  // namespace
}  // namespace drovanel
