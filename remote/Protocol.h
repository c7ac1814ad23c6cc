#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Constants of the remote protocol shared by the client and rotulix-server.
// remote/PROTOCOL.md describes the messages.
namespace rotulix::remote {

inline constexpr std::string_view kProtocolName = "rotulix-remote";
inline constexpr int kProtocolVersion = 1;
inline constexpr std::uint16_t kDefaultPort = 2017;
inline constexpr std::string_view kDefaultHost = "127.0.0.1";

// Every frame is a 4-byte big-endian length followed by that many bytes of
// UTF-8 JSON. Answers carry whole result sets and the logo, so they may be
// large; requests are small and the server holds them to a tighter bound.
inline constexpr std::size_t kFrameHeaderSize = 4;
inline constexpr std::size_t kMaxFrameSize = 16u * 1024u * 1024u;
inline constexpr std::size_t kMaxRequestFrameSize = 256u * 1024u;

// Arrays and objects nest at most this deep in a message; no message of the
// protocol needs more than four levels, and a deeper frame is refused before
// any code walks it.
inline constexpr int kMaxNestingDepth = 32;

}  // namespace rotulix::remote
