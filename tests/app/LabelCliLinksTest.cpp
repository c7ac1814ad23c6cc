// Links, outline and named destinations of labelled and merged copies, on
// both roads of the job and through merge: every copy's links go to its own
// pages; the outline and the named destinations go to the first copy's.
// Judged from what qpdf reads of the file.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <map>

#include "tests/app/ProvaDeTeste.h"
#include "tests/remote/support/Processo.h"
#include "tests/support/CliRun.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/PdfBuilder.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFiles.h"

namespace rotulix::test {
namespace {

namespace fs = std::filesystem;

// Two pages; page 1 links to page 2 four ways: a string named in the
// "Names" tree (whose value is a dictionary with "D"), an explicit
// destination, a GoTo to a name of the catalog's "Dests", a GoTo with an
// explicit destination. One outline item goes to page 2 by name, and the
// document opens at page 2.
std::string ProvaComLigacoes() {
  PdfBuilder pdf;
  pdf.Add(1,
          "<< /Type /Catalog /Pages 2 0 R /Outlines 10 0 R /Names << /Dests 20 0 R >> "
          "/Dests << /dois [4 0 R /XYZ 0 792 0] >> /OpenAction [4 0 R /Fit] >>");
  pdf.Add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 595 842] >>");
  pdf.Add(3,
          "<< /Type /Page /Parent 2 0 R /Contents 5 0 R /Resources << /Font << /F1 7 0 R >> >> "
          "/Annots [8 0 R 9 0 R 11 0 R 12 0 R] >>");
  pdf.Add(4,
          "<< /Type /Page /Parent 2 0 R /Contents 6 0 R /Resources << /Font << /F1 7 0 R >> >> >>");
  pdf.AddStream(5, "", "BT /F1 24 Tf 72 400 Td (E1) Tj ET");
  pdf.AddStream(6, "", "BT /F1 24 Tf 72 400 Td (E2) Tj ET");
  pdf.Add(7, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  pdf.Add(8, "<< /Type /Annot /Subtype /Link /Rect [72 300 200 320] /Dest (segunda) >>");
  pdf.Add(9, "<< /Type /Annot /Subtype /Link /Rect [72 260 200 280] /Dest [4 0 R /XYZ 0 700 0] >>");
  pdf.Add(10, "<< /Type /Outlines /First 13 0 R /Last 13 0 R /Count 1 >>");
  pdf.Add(11,
          "<< /Type /Annot /Subtype /Link /Rect [72 220 200 240] /A << /S /GoTo /D /dois >> >>");
  pdf.Add(12,
          "<< /Type /Annot /Subtype /Link /Rect [72 180 200 200] "
          "/A << /S /GoTo /D [4 0 R /Fit] >> >>");
  pdf.Add(13, "<< /Title (Segunda) /Parent 10 0 R /Dest (segunda) >>");
  pdf.Add(20, "<< /Kids [21 0 R] >>");
  pdf.Add(21, "<< /Names [(segunda) 22 0 R] /Limits [(segunda) (segunda)] >>");
  pdf.Add(22, "<< /D [4 0 R /Fit] >>");
  return pdf.Build();
}

// What qpdf reads in a file: its objects and its page list. References
// are texts "N G R", names "/N", strings "u:text"; every destination is
// resolved here from the objects, apart from the code under test.
class TLeitura {
 public:
  explicit TLeitura(const fs::path& pdf) {
    const auto saida =
        RunCommand("qpdf --json=2 --json-key=pages --json-key=qpdf " + ShellQuote(pdf.string()));
    const auto json = nlohmann::json::parse(saida.output, nullptr, false);
    if (json.is_discarded()) return;
    FObjetos = json.at("qpdf").at(1);
    int indice = 0;
    for (const auto& pagina : json.at("pages")) FPaginas[pagina.at("object")] = indice++;
  }

  // The value of a reference (or the value itself).
  const nlohmann::json& Valor(const nlohmann::json& valor) const {
    if (valor.is_string() && EhReferencia(valor)) {
      const auto achado = FObjetos.find("obj:" + valor.get<std::string>());
      if (achado != FObjetos.end() && achado->contains("value")) return achado->at("value");
      return FNulo;
    }
    return valor;
  }
  const nlohmann::json& Em(const nlohmann::json& dicionario, const std::string& chave) const {
    const nlohmann::json& d = Valor(dicionario);
    return d.is_object() && d.contains(chave) ? Valor(d.at(chave)) : FNulo;
  }
  const nlohmann::json& Catalogo() const { return Em(FObjetos.at("trailer").at("value"), "/Root"); }

  // The page (from 0) a destination goes to; -1 for none or a page the tree
  // does not list.
  int PaginaDe(const nlohmann::json& destino, int passos = 0) const {
    const nlohmann::json& d = Valor(destino);
    if (passos > 3 || d.is_null()) return -1;
    if (d.is_array()) {
      if (d.empty() || !d.at(0).is_string()) return -1;
      const auto achada = FPaginas.find(d.at(0).get<std::string>());
      return achada == FPaginas.end() ? -1 : achada->second;
    }
    if (d.is_object()) return PaginaDe(Em(d, "/D"), passos + 1);
    if (!d.is_string()) return -1;
    const std::string texto = d.get<std::string>();
    if (texto.rfind("/", 0) == 0) return PaginaDe(Em(Em(Catalogo(), "/Dests"), texto), passos + 1);
    if (texto.rfind("u:", 0) == 0) return PaginaDe(NaArvore(texto), passos + 1);
    return -1;
  }
  int AlvoDe(const nlohmann::json& quem) const {
    if (!Em(quem, "/Dest").is_null()) return PaginaDe(Em(quem, "/Dest"));
    const nlohmann::json& acao = Em(quem, "/A");
    if (Em(acao, "/S") == "/GoTo") return PaginaDe(Em(acao, "/D"));
    return -1;
  }

  // Each page's links, as the pages they go to.
  std::vector<std::vector<int>> Ligacoes() const {
    std::vector<std::vector<int>> ligacoes(FPaginas.size());
    for (const auto& [pagina, indice] : FPaginas) {
      const nlohmann::json& anotacoes = Em(nlohmann::json(pagina), "/Annots");
      if (!anotacoes.is_array()) continue;
      for (const auto& anotacao : anotacoes) {
        if (Em(anotacao, "/Subtype") == "/Link") ligacoes[indice].push_back(AlvoDe(anotacao));
      }
    }
    return ligacoes;
  }
  // The page the document opens at.
  int Abertura() const { return PaginaDe(Em(Catalogo(), "/OpenAction")); }
  std::vector<int> Sumario() const {
    std::vector<int> paginas;
    nlohmann::json item = Em(Em(Catalogo(), "/Outlines"), "/First");
    for (int i = 0; i < 100 && !item.is_null(); ++i) {
      paginas.push_back(AlvoDe(item));
      item = Em(item, "/Next");
    }
    return paginas;
  }
  // The named destinations: those of the "Dests" dictionary and the
  // strings of the tree's root and its kids.
  std::map<std::string, int> Nomeados() const {
    std::map<std::string, int> nomes;
    const nlohmann::json& dests = Em(Catalogo(), "/Dests");
    if (dests.is_object()) {
      for (const auto& [nome, destino] : dests.items()) nomes[nome.substr(1)] = PaginaDe(destino);
    }
    for (const nlohmann::json* no : NosDaArvore()) {
      const nlohmann::json& pares = Em(*no, "/Names");
      for (std::size_t i = 0; pares.is_array() && i + 1 < pares.size(); i += 2) {
        nomes[pares.at(i).get<std::string>().substr(2)] = PaginaDe(pares.at(i + 1));
      }
    }
    return nomes;
  }

 private:
  static bool EhReferencia(const nlohmann::json& valor) {
    const std::string texto = valor.get<std::string>();
    return texto.size() > 4 && texto.compare(texto.size() - 2, 2, " R") == 0 &&
           std::isdigit(static_cast<unsigned char>(texto[0]));
  }
  std::vector<const nlohmann::json*> NosDaArvore() const {
    std::vector<const nlohmann::json*> nos;
    const nlohmann::json& raiz = Em(Em(Catalogo(), "/Names"), "/Dests");
    if (raiz.is_null()) return nos;
    nos.push_back(&raiz);
    const nlohmann::json& filhos = Em(raiz, "/Kids");
    for (std::size_t i = 0; filhos.is_array() && i < filhos.size(); ++i) {
      nos.push_back(&Valor(filhos.at(i)));
    }
    return nos;
  }
  const nlohmann::json& NaArvore(const std::string& chave) const {
    for (const nlohmann::json* no : NosDaArvore()) {
      const nlohmann::json& pares = Em(*no, "/Names");
      for (std::size_t i = 0; pares.is_array() && i + 1 < pares.size(); i += 2) {
        if (pares.at(i) == chave) return pares.at(i + 1);
      }
    }
    return FNulo;
  }

  nlohmann::json FObjetos;
  std::map<std::string, int> FPaginas;
  nlohmann::json FNulo;
};

struct TCaminho {
  std::string nome;
  std::vector<std::string> opcoes;  // for label; empty: merge the exam three times
};

void PrintTo(const TCaminho& caminho, std::ostream* os) {
  *os << caminho.nome;
}

class LabelCliLinksTest : public ::testing::TestWithParam<TCaminho> {};

TEST_P(LabelCliLinksTest, EachCopyLinksToItsOwnPagesAndTheDocumentToTheFirstCopy) {
  const TCaminho& caminho = GetParam();
  TempDir pasta;
  const fs::path prova = pasta.Write("prova.pdf", ProvaComLigacoes());
  const fs::path saida = pasta.Path() / "turma.pdf";
  std::vector<std::string> argumentos{CliProgram().string()};
  if (caminho.nome == "merge") {
    argumentos.insert(argumentos.end(), {"merge", "--out", saida.string(), prova.string(),
                                         prova.string(), prova.string()});
  } else {
    const fs::path lista =
        pasta.Write("lista.csv", "RM;Nome;Linha\r\n101;Ana;1\r\n102;Bruno;2\r\n103;Carla;3\r\n");
    const fs::path logo = pasta.Write("logo.jpg", LogoDeTeste());
    argumentos.insert(argumentos.end(), {"label", "--roster", lista.string(), "--turma", "9A",
                                         "--disciplina", "Física", "--logo", logo.string(),
                                         "--source", prova.string(), "--out", saida.string()});
    argumentos.insert(argumentos.end(), caminho.opcoes.begin(), caminho.opcoes.end());
  }
  const auto resultado = Executa(argumentos, {{"TMPDIR", pasta.Path().string()}});
  ASSERT_EQ(resultado.Codigo, 0) << resultado.Erros;
  ASSERT_TRUE(QpdfAccepts(saida.string()));
  ASSERT_EQ(QpdfPageCount(saida.string()), 6);

  const TLeitura lido(saida);
  const auto ligacoes = lido.Ligacoes();
  ASSERT_EQ(ligacoes.size(), 6u);
  for (int copia = 0; copia < 3; ++copia) {
    const int segunda = 2 * copia + 1;
    EXPECT_EQ(ligacoes[2 * copia], (std::vector<int>{segunda, segunda, segunda, segunda}))
        << "copy " << copia;
    EXPECT_TRUE(ligacoes[segunda].empty());
  }
  EXPECT_EQ(lido.Sumario(), (std::vector<int>{1}));
  EXPECT_EQ(lido.Abertura(), 1);
  EXPECT_EQ(lido.Nomeados(), (std::map<std::string, int>{{"segunda", 1}, {"dois", 1}}));
}

INSTANTIATE_TEST_SUITE_P(Caminhos, LabelCliLinksTest,
                         ::testing::Values(TCaminho{"compacta", {}},
                                           TCaminho{"naoCompacta", {"--no-compact"}},
                                           TCaminho{"merge", {}}),
                         [](const auto& info) { return info.param.nome; });

}  // namespace
}  // namespace rotulix::test
