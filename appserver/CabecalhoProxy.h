#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace rotulix::appserver {

// The PROXY protocol header (version 1, text, and version 2, binary) that a
// load balancer writes before a client's own bytes, naming the client's
// address. It is read in the pieces Falta asks for, never past its end, so
// the bytes after it (a TLS handshake, a frame) stay in the socket. Memory
// is bounded: a version 1 line of at most 107 bytes, a version 2 header of
// 16 bytes and at most kMaiorBlocoV2 more.
class TCabecalhoProxy {
 public:
  enum class TEstado { Lendo, Pronto, Invalido };

  static constexpr std::size_t kMaiorLinhaV1 = 107;
  static constexpr std::size_t kCabecalhoV2 = 16;
  // Addresses and the balancer's extra fields (TLVs) together.
  static constexpr std::size_t kMaiorBlocoV2 = 1024;

  // How many bytes to read next: at least one while Lendo, else none.
  std::size_t Falta() const;
  // Takes the bytes Falta asked for (never more).
  void Recebe(std::span<const std::uint8_t> bytes);

  TEstado Estado() const { return FEstado; }
  // Once Pronto: the client's address, or nothing when the header names
  // none (version 2 LOCAL, version 1 UNKNOWN, an unspecified family): the
  // connection is then the balancer's own (a health check).
  const std::optional<std::string>& Cliente() const { return FCliente; }
  // Once Invalido: why, in a few English words for the log.
  const char* Motivo() const { return FMotivo; }

 private:
  void Recusa(const char* motivo);
  void Decide();
  void DecideV1();
  void DecideV2Cabecalho();
  void DecideV2Bloco();

  std::array<std::uint8_t, kCabecalhoV2 + kMaiorBlocoV2> FLidos{};
  std::size_t FTamanho = 0;
  std::size_t FEsperado = 6;  // "PROXY " or the start of the version 2 signature
  TEstado FEstado = TEstado::Lendo;
  std::optional<std::string> FCliente;
  const char* FMotivo = "";
};

}  // namespace rotulix::appserver
