#include "platform/net/Address.h"

#include <cctype>

namespace drovanel::address {
namespace {

constexpr std::string_view SCHEME_END = "://";
constexpr std::string_view HIDDEN = "***";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// The parts of an address, as positions in it. An address without "://" is all authority and path.
struct Parts {
  size_t authority = 0;  // first byte after "://"
  size_t path = 0;       // first byte after the authority ("/", "?", "#" or the end)
  size_t query = 0;      // the "?" or "#" that ends the path, or the end
};

Parts Split(std::string_view address) {
  Parts parts;
  const size_t scheme = address.find(SCHEME_END);
  parts.authority = scheme == std::string_view::npos ? 0 : scheme + SCHEME_END.size();
  parts.path = address.find_first_of("/?#", parts.authority);
  if (parts.path == std::string_view::npos) parts.path = address.size();
  parts.query = address.find_first_of("?#", parts.path);
  if (parts.query == std::string_view::npos) parts.query = address.size();
  return parts;
}

}  // namespace

bool IsWeb(std::string_view address) {
  if (!StartsWithNoCase(address, "http://") && !StartsWithNoCase(address, "https://")) return false;
  const Parts parts = Split(address);
  std::string_view authority = address.substr(parts.authority, parts.path - parts.authority);
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  return !authority.empty() && authority.front() != ':';
}

std::string Redacted(std::string_view address) {
  const Parts parts = Split(address);
  std::string out(address.substr(0, parts.authority));
  const std::string_view authority = address.substr(parts.authority, parts.path - parts.authority);
  const size_t at = authority.rfind('@');
  if (at != std::string_view::npos) {
    out.append(HIDDEN).append(authority.substr(at));
  } else {
    out.append(authority);
  }
  out.append(address.substr(parts.path, parts.query - parts.path));
  // What follows the path: "?query" and/or "#fragment", each hidden but marked.
  std::string_view rest = address.substr(parts.query);
  if (!rest.empty() && rest.front() == '?') {
    out.append("?").append(HIDDEN);
    const size_t hash = rest.find('#');
    rest = hash == std::string_view::npos ? std::string_view() : rest.substr(hash);
  }
  if (!rest.empty()) out.append("#").append(HIDDEN);
  return out;
}

std::string WithPath(std::string_view address, std::string_view path) {
  const Parts parts = Split(address);
  std::string_view base = address.substr(0, parts.query);
  while (!base.empty() && base.back() == '/' && base.size() > parts.path) base.remove_suffix(1);
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  std::string out(base);
  out.append("/").append(path).append(address.substr(parts.query));
  return out;
}

}  // namespace drovanel::address
