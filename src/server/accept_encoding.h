// Whether a request's Accept-Encoding takes a gzip body.
#pragma once

#include <string_view>

namespace tq::server {

// The header's value, as RFC 9110 reads it: "gzip" (or "x-gzip") with a q
// above 0, else "*" with one; a coding at q=0 is refused. No header, or an
// empty one, takes none.
bool AcceptsGzip(std::string_view acceptEncoding);

}  // namespace tq::server
