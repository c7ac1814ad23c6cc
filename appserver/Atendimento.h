#pragma once

#include <string>
#include <string_view>

namespace rotulix::appserver {

class TBancoDados;
struct TSessao;

struct TResposta {
  std::string Conteudo;
  bool Encerra = false;  // close the connection once the answer is written
};

// Answers one frame of a connection: the greeting first, then calls and
// fetches. Every failure becomes an error answer; only a bad greeting ends
// the connection.
TResposta AtendeQuadro(TBancoDados& banco, TSessao& sessao, std::string_view conteudo);

}  // namespace rotulix::appserver
