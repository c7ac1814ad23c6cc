#pragma once

#include <stdexcept>
#include <string>

namespace rotulix::app {

// A failure told to the user in their words: what() says what happened and
// what to do, naming the file; Detalhes() keeps the technical text (the
// library's or the system's), for a "Detalhes" part of a message box.
class EErroExplicado : public std::runtime_error {
 public:
  EErroExplicado(const std::string& mensagem, std::string detalhes)
      : std::runtime_error(mensagem), FDetalhes(std::move(detalhes)) {}
  const std::string& Detalhes() const { return FDetalhes; }

 private:
  std::string FDetalhes;
};

}  // namespace rotulix::app
