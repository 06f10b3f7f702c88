#pragma once
#include <string>
#include <string_view>

namespace drovanel::address {

// Small operations on web addresses ("scheme://user:password@host:port/path?query#fragment"),
// for addresses that come from the command line or a downloaded document.

// True for an "http" or "https" address (either in any letter case) that names a host.
bool IsWeb(std::string_view address);

// The address as it may be logged: a user name and password become "***", and so do the query
// and the fragment (where tokens travel); the scheme, host, port and path are kept.
// "http://user:pw@host:8080/api?token=1#x" -> "http://***@host:8080/api?***#***".
std::string Redacted(std::string_view address);

// `path` appended to the address's path, before its query and fragment, with one slash between
// them: ("http://host/base/?key=1", "api/config") -> "http://host/base/api/config?key=1".
std::string WithPath(std::string_view address, std::string_view path);

}  // namespace drovanel::address
