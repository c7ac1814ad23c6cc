/*
 * Checks a logo's first bytes and size, then stores it in the single row with id 1, so a new logo
 * replaces the old one.
 */
#include "appserver/Logotipo.h"

#include "appserver/BancoDados.h"

namespace rotulix::appserver {

void GravaLogotipo(TBancoDados& banco, std::string_view jpeg) {
  // The length is tested first so that the indexes exist; the casts matter because a signed char
  // never equals 0xFF.
  if (jpeg.size() < 4 || static_cast<unsigned char>(jpeg[0]) != 0xFF ||
      static_cast<unsigned char>(jpeg[1]) != 0xD8 || static_cast<unsigned char>(jpeg[2]) != 0xFF) {
    throw EBancoDados("o logotipo precisa ser um arquivo JPEG");
  }
  if (jpeg.size() > kMaxTamanhoLogotipo) {
    throw EBancoDados("o logotipo passa de " + std::to_string(kMaxTamanhoLogotipo) + " bytes");
  }
  banco
      .Comando("INSERT INTO logotipo (id, arquivo) VALUES (1, ?1) "
               "ON CONFLICT (id) DO UPDATE SET arquivo = excluded.arquivo")
      .LigaBlob(1, jpeg)
      .Executa();
}

}  // namespace rotulix::appserver
