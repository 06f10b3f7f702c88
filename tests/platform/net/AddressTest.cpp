#include "platform/net/Address.h"

#include <gtest/gtest.h>

#include <string>

namespace drovanel {
namespace {

struct WebCase {
  const char* name;
  const char* address;
  bool web;
};

class AddressIsWebTest : public ::testing::TestWithParam<WebCase> {};

TEST_P(AddressIsWebTest, OnlyHttpAndHttpsAddressesOfAHostAreWebAddresses) {
  EXPECT_EQ(address::IsWeb(GetParam().address), GetParam().web) << GetParam().address;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, AddressIsWebTest,
    ::testing::Values(WebCase{"Http", "http://127.0.0.1:8080", true},
                      WebCase{"Https", "https://config.example.org/base", true},
                      WebCase{"SchemeInCapitals", "HTTPS://config.example.org", true},
                      WebCase{"WithCredentials", "http://user:pw@host", true},
                      WebCase{"File", "file:///etc/passwd", false}, WebCase{"Ftp", "ftp://host", false},
                      WebCase{"Gopher", "gopher://host", false}, WebCase{"NoScheme", "config.example.org", false},
                      WebCase{"SchemeAlone", "https://", false}, WebCase{"OnlyCredentials", "http://user@", false},
                      WebCase{"OnlyAPort", "http://:80/", false}, WebCase{"NotAtTheStart", " http://host", false},
                      WebCase{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct RewriteCase {
  const char* name;
  const char* address;
  const char* expected;
};

class AddressRedactedTest : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(AddressRedactedTest, CredentialsQueriesAndFragmentsAreHidden) {
  EXPECT_EQ(address::Redacted(GetParam().address), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, AddressRedactedTest,
    ::testing::Values(RewriteCase{"PlainStays", "http://127.0.0.1:8080/api/config/id",
                                  "http://127.0.0.1:8080/api/config/id"},
                      RewriteCase{"UserAndPassword", "http://user:password@host:81/p", "http://***@host:81/p"},
                      RewriteCase{"UserAlone", "https://token@host", "https://***@host"},
                      RewriteCase{"AnAtInThePassword", "http://u:p@ss@host/", "http://***@host/"},
                      RewriteCase{"Query", "http://host/p?token=abc&x=1", "http://host/p?***"},
                      RewriteCase{"QueryWithoutPath", "http://host?token=abc", "http://host?***"},
                      RewriteCase{"Fragment", "http://host/p#secret", "http://host/p#***"},
                      RewriteCase{"Everything", "http://user:password@host/?token=1#f", "http://***@host/?***#***"},
                      RewriteCase{"AnAtInThePathIsNoCredential", "http://host/users/@me", "http://host/users/@me"},
                      RewriteCase{"NoScheme", "user:pw@host/p?k=v", "***@host/p?***"}),
    [](const auto& info) { return std::string(info.param.name); });

class AddressWithPathTest : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(AddressWithPathTest, ThePathGoesBeforeTheQueryWithOneSlash) {
  EXPECT_EQ(address::WithPath(GetParam().address, "api/config/com.drovanel.island"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, AddressWithPathTest,
    ::testing::Values(
        RewriteCase{"Host", "http://host:8080", "http://host:8080/api/config/com.drovanel.island"},
        RewriteCase{"TrailingSlash", "http://host/", "http://host/api/config/com.drovanel.island"},
        RewriteCase{"TrailingSlashes", "http://host//", "http://host/api/config/com.drovanel.island"},
        RewriteCase{"BasePath", "https://host/base", "https://host/base/api/config/com.drovanel.island"},
        RewriteCase{"Query", "http://host/?token=abc", "http://host/api/config/com.drovanel.island?token=abc"},
        RewriteCase{"QueryWithoutPath", "http://host?token=abc",
                    "http://host/api/config/com.drovanel.island?token=abc"},
        RewriteCase{"QueryEndingInASlash", "http://host?next=a/", "http://host/api/config/com.drovanel.island?next=a/"},
        RewriteCase{"Fragment", "http://host/base#top", "http://host/base/api/config/com.drovanel.island#top"},
        RewriteCase{"Credentials", "http://u:p@host", "http://u:p@host/api/config/com.drovanel.island"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AddressWithPathTest, ALeadingSlashOfThePathIsNotDoubled) {
  EXPECT_EQ(address::WithPath("http://host/", "/api"), "http://host/api");
}

}  // namespace
}  // namespace drovanel
