#pragma once

#include <string>
#include <string_view>

namespace rotulix::appserver {

class TBancoDados;

// The largest logo accepted: it travels base64-encoded inside one frame.
inline constexpr std::size_t kMaxTamanhoLogotipo = 4u * 1024u * 1024u;

// Stores the institution's logo; raises EBancoDados unless the bytes are a
// JPEG file (they start with the JPEG start-of-image marker) of at most
// kMaxTamanhoLogotipo bytes.
void GravaLogotipo(TBancoDados& banco, std::string_view jpeg);

// The logo of the demo school, built into the program.
std::string_view LogotipoDemo();

}  // namespace rotulix::appserver
