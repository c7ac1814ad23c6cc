/*
 * Loads a logo file whole into memory, within a size limit, and hands its bytes back unchanged
 * after a trial decode.
 */
#include "app/job/LogotipoDeArquivo.h"

#include <fstream>
#include <stdexcept>

#include "platform/JPEGImage.h"
#include "platform/text/Translation.h"

namespace rotulix::app {

std::string LeLogotipoJpeg(const std::filesystem::path& arquivo) {
  std::ifstream entrada(arquivo, std::ios::binary);
  if (!entrada) throw std::runtime_error(_("could not open the logo"));
  // Read in pieces: memory grows with the file, and stops past the limit.
  std::string bytes;
  char pedaco[64 * 1024];
  // At 16 MiB, 256 full pieces, one more read still runs, so a single extra byte is refused while
  // an exact fit passes.
  while (entrada && bytes.size() <= kMaiorLogotipo) {
    entrada.read(pedaco, sizeof pedaco);
    bytes.append(pedaco, static_cast<std::size_t>(entrada.gcount()));
  }
  if (entrada.bad()) throw std::runtime_error(_("could not read the logo"));
  if (bytes.size() > kMaiorLogotipo) throw std::runtime_error(_("the logo is larger than 16 MiB"));
  platform::DecodeJpeg(bytes);
  return bytes;
}

}  // namespace rotulix::app
