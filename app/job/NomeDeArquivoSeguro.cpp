/*
 * Turns free text into a file name and keeps the names of a run distinct. The text is walked one
 * UTF-8 sequence at a time, replacing what is not allowed; then the ends are trimmed, and only
 * after that is the name compared with the device names, since trimming can uncover one.
 * TNomesUnicos compares names by their ChaveAlfabetica key but hands them out in their own
 * spelling.
 */
#include "app/job/NomeDeArquivoSeguro.h"

#include <algorithm>
#include <string_view>

#include "app/selecao/OrdemAlfabetica.h"
#include "app/selecao/SequenciaUtf8.h"

namespace rotulix::app {

namespace {

bool Reservado(unsigned char c) {
  return c < 0x20 || c == 0x7F ||
         std::string_view("/\\<>:\"|?*").find(static_cast<char>(c)) != std::string_view::npos;
}

// Looks only at what stands before the first dot, without trailing spaces and in ASCII capitals,
// so "con .tar.gz" gives "CON" and matches.
bool NomeDeDispositivo(const std::string& nome) {
  std::string base = nome.substr(0, nome.find('.'));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  std::transform(base.begin(), base.end(), base.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
  static const std::set<std::string> kDispositivos = {
      "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
      "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
  return kDispositivos.contains(base);
}

std::string SemPontosNemEspacosNasPontas(std::string nome) {
  const auto inicio = nome.find_first_not_of(' ');
  nome.erase(0, inicio == std::string::npos ? nome.size() : inicio);
  while (!nome.empty() && (nome.back() == '.' || nome.back() == ' ')) nome.pop_back();
  return nome;
}

}  // namespace

std::string NomeDeArquivoSeguro(const std::string& texto) {
  // One byte is kept back for the '_' that a device name gets in front.
  constexpr std::size_t kLimite = kTamanhoNomeDeArquivo - 1;
  std::string nome;
  for (std::size_t at = 0; at < texto.size();) {
    const std::size_t tamanho = TamanhoSequenciaUtf8(texto, at);
    const bool trocado =
        tamanho == 0 || (tamanho == 1 && Reservado(static_cast<unsigned char>(texto[at])));
    // Stops before a character that would not fit whole: with 178 of the 179 bytes used, a
    // two-byte character ends the name.
    if (nome.size() + (trocado ? 1 : tamanho) > kLimite) break;
    if (trocado) {
      nome += '_';
    } else {
      nome.append(texto, at, tamanho);
    }
    at += tamanho == 0 ? 1 : tamanho;
  }
  nome = SemPontosNemEspacosNasPontas(nome);
  if (nome.empty()) return "_";
  if (NomeDeDispositivo(nome)) nome.insert(0, "_");
  return nome;
}

std::string TNomesUnicos::Unico(const std::string& nome) {
  std::string candidato = nome;
  for (int n = 2; FUsados.contains(ChaveAlfabetica(candidato)); ++n) {
    // The number goes on nome itself, so a third "Ana" becomes "Ana (3)" and not "Ana (2) (3)".
    candidato = nome + " (" + std::to_string(n) + ")";
  }
  FUsados.insert(ChaveAlfabetica(candidato));
  return candidato;
}

void TNomesUnicos::Reserva(const std::string& nome) {
  FUsados.insert(ChaveAlfabetica(nome));
}

}  // namespace rotulix::app
