#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace rotulix::appserver {

// Rows in the text format of PostgreSQL's "COPY … FROM STDIN": fields
// separated by tabs, each row ended by a newline, NULL as \N. Backslash,
// tab, newline and carriage return inside a value travel escaped, so no
// value can end a field, a row or the data ("\." alone on a line arrives
// as "\\."). PostgreSQL's text holds no NUL character: a value with one is
// refused (ETextoComNulo) before it is sent.
class TTextoDeCopia {
 public:
  TTextoDeCopia& Texto(std::string_view valor);
  TTextoDeCopia& Inteiro(std::int64_t valor);
  TTextoDeCopia& Nulo();
  // A bytea value, in hexadecimal.
  TTextoDeCopia& Bytes(std::string_view bytes);
  void TerminaLinha();

  // The rows written so far, to be sent and then emptied.
  const std::string& Conteudo() const { return FConteudo; }
  void Esvazia() { FConteudo.clear(); }

  // Drops what was written after a row's start (Conteudo().size() there).
  void VoltaA(std::size_t inicioDaLinha);

 private:
  void Separa();

  std::string FConteudo;
  bool FNoInicioDaLinha = true;
};

class ETextoComNulo : public std::exception {
 public:
  const char* what() const noexcept override;
};

}  // namespace rotulix::appserver
