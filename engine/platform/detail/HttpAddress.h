#pragma once
// How every HttpClient reads an address: "http[s]://host[:port]/path?query" split into the
// part a connection is made to and the request target, with spaces, control and non-ASCII
// bytes left in the target percent-encoded ("%" and reserved characters stay as written).
#include <optional>
#include <string>

namespace sd::detail {

struct HttpAddress {
    std::string schemeHostPort;  // "http://127.0.0.1:47600" (scheme in lower case)
    std::string target;          // "/morvu/ranklist?limit=50", never empty; no fragment

    std::string url() const { return schemeHostPort + target; }
};

/// Nothing for anything but an http or https address with a host.
std::optional<HttpAddress> parseHttpAddress(const std::string& url);

}  // namespace sd::detail
