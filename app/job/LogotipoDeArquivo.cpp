/*
 * Loads a logo file into memory under a size cap and decodes it once as a check, handing back the
 * file's own bytes rather than the decoded picture.
 */
#include "app/job/LogotipoDeArquivo.h"

#include <fstream>
#include <stdexcept>

#include "platform/JPEGImage.h"

namespace rotulix::app {

std::string LeLogotipoJpeg(const std::filesystem::path& arquivo) {
  std::ifstream entrada(arquivo, std::ios::binary);
  if (!entrada) throw std::runtime_error("não foi possível abrir o logotipo");
  // Read in pieces: memory grows with the file, and stops past the limit.
  std::string bytes;
  char pedaco[64 * 1024];
  while (entrada && bytes.size() <= kMaiorLogotipo) {
    entrada.read(pedaco, sizeof pedaco);
    bytes.append(pedaco, static_cast<std::size_t>(entrada.gcount()));
  }
  // A short last read at the end of the file also sets failbit, so only badbit tells a real read
  // error.
  if (entrada.bad()) throw std::runtime_error("não foi possível ler o logotipo");
  if (bytes.size() > kMaiorLogotipo) throw std::runtime_error("o logotipo passa de 16 MiB");
  platform::DecodeJpeg(bytes);
  return bytes;
}

}  // namespace rotulix::app
