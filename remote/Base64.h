#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rotulix::remote {

// Standard base64 (RFC 4648, with padding), used for blobs inside JSON.
std::string CodificaBase64(std::string_view bytes);

// Nothing when the text is not padded base64.
std::optional<std::string> DecodificaBase64(std::string_view texto);

}  // namespace rotulix::remote
