#pragma once
#include <string>

#include "platform/net/HttpGet.h"

namespace drovanel {

// One POST of `body` (libcurl), answered when the transfer ended: it blocks the calling thread
// for up to the options' timeouts, so only worker threads call it, never the frame loop. The
// answer reads as HttpGet's does: networkError when no answer came, Ok() for a 2xx status.
HttpResponse HttpPost(const std::string& url, const std::string& body, const std::string& contentType,
                      HttpOptions options = {});

}  // namespace drovanel
