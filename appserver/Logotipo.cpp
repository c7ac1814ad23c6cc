/*
 * Checks a picture's first bytes and size, then stores it as the database's single logo.
 */
#include "appserver/Logotipo.h"

#include "appserver/BancoDados.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::appserver {

void GravaLogotipo(TBancoDados& banco, std::string_view jpeg) {
  // The size is tested first so that the three bytes exist. The casts matter where char is signed:
  // 0xFF would compare as -1.
  if (jpeg.size() < 4 || static_cast<unsigned char>(jpeg[0]) != 0xFF ||
      static_cast<unsigned char>(jpeg[1]) != 0xD8 || static_cast<unsigned char>(jpeg[2]) != 0xFF) {
    throw EBancoDados(_("the logo must be a JPEG file"));
  }
  if (jpeg.size() > kMaxTamanhoLogotipo) {
    throw EBancoDados(
        platform::FormatText(_("the logo is larger than {0} bytes"), kMaxTamanhoLogotipo));
  }
  // The id is fixed at 1, so a second logo conflicts with the first and replaces it.
  banco
      .Comando(
          "INSERT INTO logotipo (id, arquivo) VALUES (1, ?1) "
          "ON CONFLICT (id) DO UPDATE SET arquivo = excluded.arquivo")
      .LigaBlob(1, jpeg)
      .Executa();
}

}  // namespace rotulix::appserver
