/*
 * Writes time-stamped event lines to standard error without waiting for a slow reader, and escapes
 * outside text for use in them. An event is stamped and cut to length first; then, under one lock,
 * the code polls for room, reports earlier losses and writes the line. Two counters carry the
 * losses: the total, which only grows, and the part of it already reported.
 */
#include "appserver/Diario.h"

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "platform/text/Utf8Sequence.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::appserver {

namespace {

// Lines stay under PIPE_BUF, so a pipe with room for PIPE_BUF bytes (which
// is what poll's POLLOUT says) takes the whole line without blocking.
constexpr std::size_t kLinhaMaxima = 1024;

// Keeps the poll and the write that relies on it together among this process's threads, and guards
// gDescartadasAvisadas. gDescartadas is atomic because LinhasDescartadas reads it without the
// lock.
std::mutex gEscrita;
std::atomic<std::uint64_t> gDescartadas{0};
std::uint64_t gDescartadasAvisadas = 0;

bool CabeAgora() {
  pollfd saida{STDERR_FILENO, POLLOUT, 0};
  return ::poll(&saida, 1, 0) == 1 && (saida.revents & POLLOUT) != 0;
}

bool EscreveInteira(const std::string& linha) {
  std::size_t escritos = 0;
  while (escritos < linha.size()) {
    const ssize_t n = ::write(STDERR_FILENO, linha.data() + escritos, linha.size() - escritos);
    if (n <= 0) return false;
    escritos += static_cast<std::size_t>(n);
  }
  return true;
}

std::string Carimbo() {
  const std::time_t agora = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&agora, &utc);
  char hora[32];
  std::strftime(hora, sizeof hora, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return std::string(hora) + " rotulix-server: ";
}

bool EControleBidi(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::string CampoDeDiario(std::string_view texto) {
  // Cut first, never inside a UTF-8 sequence.
  const bool cortado = texto.size() > 48;
  const std::string_view parte = texto.substr(0, platform::Utf8PrefixWithinBytes(texto, 48));
  std::string campo;
  for (std::size_t at = 0; at < parte.size();) {
    const platform::Utf8CodePoint ponto = platform::DecodeUtf8At(parte, at);
    const std::size_t tamanho = ponto.Length;
    char escape[16];
    // A zero length marks a byte that does not decode; stepping over that one byte keeps the loop
    // moving, and 0xFF comes out as \xFF.
    if (tamanho == 0) {
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(parte[at]));
      campo += escape;
      ++at;
      continue;
    }
    const char32_t c = ponto.Value;
    if (c == '"' || c == '\\') {
      campo += '\\';
      campo += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || EControleBidi(c)) {
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
      campo += escape;
    } else {
      campo.append(parte.substr(at, tamanho));
    }
    at += tamanho;
  }
  if (cortado) campo += "...";
  return campo;
}

void RegistraEvento(std::string_view evento) {
  std::string linha = Carimbo();
  // Leaves room for the stamp and the newline: with a 37-byte stamp, 1024 - 37 - 1 = 986 bytes of
  // the event are kept.
  linha.append(evento.substr(0, kLinhaMaxima - linha.size() - 1));
  linha += '\n';
  std::lock_guard trava(gEscrita);
  if (!CabeAgora()) {
    ++gDescartadas;
    return;
  }
  const std::uint64_t descartadas = gDescartadas.load();
  if (descartadas > gDescartadasAvisadas) {
    const std::string aviso =
        Carimbo() +
        platform::FormatText(_("{0} log line(s) dropped while standard error was full"),
                             descartadas - gDescartadasAvisadas) +
        "\n";
    if (!EscreveInteira(aviso)) return;
    // Moved on only once the notice is out, so a failed notice is repeated later with the larger
    // count. With 5 dropped and 2 reported, the notice says 3.
    gDescartadasAvisadas = descartadas;
    // The notice may have used up the room that the first poll found.
    if (!CabeAgora()) {
      ++gDescartadas;
      return;
    }
  }
  if (!EscreveInteira(linha)) ++gDescartadas;
}

std::uint64_t LinhasDescartadas() {
  return gDescartadas.load();
}

}  // namespace rotulix::appserver
