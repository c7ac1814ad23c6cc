// The label as a person sees it on the copies that rotulix-cli writes:
// drawn over the page's own content whatever state that content leaves
// behind, each line on a white box, everything inside a printable margin,
// the logo whole at the top right, the rule under the lines, and nothing of
// page 1 on the other pages. One table of exams, each through the four
// roads that write copies: label compact, label --no-compact, label
// --per-student and stamp. Pages are rendered by poppler and judged in
// pixels against the exam's own rendering; pdftotext must still read every
// name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/CliRun.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/PageRegions.h"
#include "tests/support/PdfBuilder.h"
#include "tests/support/Pictures.h"
#include "tests/support/TempFiles.h"

namespace rotulix::test {
namespace {

namespace fs = std::filesystem;

// The label's measures, in points.
constexpr double kMilimetro = 72 / 25.4;
constexpr double kMargemPadrao = 5 * kMilimetro;
constexpr double kLarguraDoLogotipo = 75;
constexpr double kAlturaDoLogotipo = 48;
constexpr double kFolgaAntesDoLogotipo = 4.5;
constexpr double kCentroDaRegua = 52.5;
constexpr double kEspessuraDaRegua = 2;
constexpr double kInicioAntigoDaRegua = 7.5;
constexpr double kFimDaRegua = 593.25;
constexpr double kCorpoMinimo = 7;
// How far a white box may reach past the label's lines.
constexpr double kFolgaDaCaixa = 3;
// What antialiasing may blur at an edge.
constexpr double kBorrao = 1;
constexpr int kDpi = 144;

constexpr const char* kTurma = "9º ano A";
constexpr const char* kDisciplina = "Física";
constexpr const char* kLinhaDoProfessor = "CÓPIA DO PROFESSOR";
constexpr const char* kAvisoDeCobertura =
    "Aviso: a etiqueta vai cobrir parte do conteúdo da página 1";

struct TAluno {
  const char* rm;
  const char* nome;
  const char* linha;
  // The start of the name that must stay whole on the first line.
  const char* inicio;
};
// In the merged file the copies come in name order.
const TAluno kAlunos[] = {
    {"102", "Ana Clara dos Santos Albuquerque Ferreira", "1", "Ana Clara"},
    {"101", "Bruno Dias", "2", "Bruno Dias"},
};

std::string LinhaDoAluno(const TAluno& aluno) {
  return std::string("Aluno: ") + aluno.rm + " - " + aluno.nome;
}

// ---------------------------------------------------------------------------
// Where the stamps go on a page of W x H points as displayed, margin m.

struct TGeometria {
  double largura = 0, altura = 0, margem = 0;
  PointRect caixa;     // the label lines
  PointRect logotipo;  // the logo
  PointRect regua;     // the rule
};

TGeometria Geometria(double largura, double altura, double margem) {
  TGeometria g{largura, altura, margem, {}, {}, {}};
  g.logotipo = {largura - margem - kLarguraDoLogotipo, margem, largura - margem,
                margem + kAlturaDoLogotipo};
  g.caixa = {margem, margem, g.logotipo.left - kFolgaAntesDoLogotipo, kCentroDaRegua - 1};
  const double baseDaRegua = kCentroDaRegua + kEspessuraDaRegua / 2;
  const double fim = g.logotipo.bottom > baseDaRegua ? g.logotipo.left - kFolgaAntesDoLogotipo
                                                     : std::min(kFimDaRegua, largura - margem);
  // With no margin the rule keeps its old start.
  g.regua = {std::max(margem, kInicioAntigoDaRegua), kCentroDaRegua - kEspessuraDaRegua / 2, fim,
             baseDaRegua};
  return g;
}

// Within the margin of one of the page's edges (less the blur).
bool NaMargem(const TGeometria& g, double x, double y) {
  const double m = g.margem - kBorrao;
  return x < m || y < m || x > g.largura - m || y > g.altura - m;
}

// ---------------------------------------------------------------------------
// The exams: two pages (unless said) built from readable objects.

// Objects 1 catalog, 2 pages, 3 font; pages 4 and 6 with contents 5 and 7;
// objects from 10 on are the fixture's own.
struct TMontagem {
  double largura = 595, altura = 842;  // the media box
  int paginas = 2;
  std::string extrasDaPagina;     // e.g. "/Rotate 90"
  std::string extrasDosRecursos;  // e.g. "/XObject << /Im0 10 0 R >>"
  std::string extrasDoCatalogo;
  std::function<std::string(int pagina)> conteudo;
  std::function<void(PdfBuilder&)> objetos;
  bool conteudoCompartilhado = false;  // both pages' /Contents is array 8
};

std::string Numero(double valor) {
  char texto[32];
  std::snprintf(texto, sizeof texto, "%g", valor);
  return texto;
}

std::string Monta(const TMontagem& m) {
  PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R " + m.extrasDoCatalogo + " >>");
  std::string filhos;
  for (int i = 0; i < m.paginas; ++i) filhos += std::to_string(4 + 2 * i) + " 0 R ";
  pdf.Add(2, "<< /Type /Pages /Kids [" + filhos + "] /Count " + std::to_string(m.paginas) +
                 " /MediaBox [0 0 " + Numero(m.largura) + " " + Numero(m.altura) + "] >>");
  pdf.Add(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  for (int i = 0; i < m.paginas; ++i) {
    const int pagina = 4 + 2 * i;
    const std::string conteudo =
        m.conteudoCompartilhado ? "8 0 R" : std::to_string(pagina + 1) + " 0 R";
    pdf.Add(pagina, "<< /Type /Page /Parent 2 0 R " + m.extrasDaPagina +
                        " /Resources << /Font << /F1 3 0 R >> " + m.extrasDosRecursos +
                        " >> /Contents " + conteudo + " >>");
    pdf.AddStream(pagina + 1, "", m.conteudo(i + 1));
  }
  if (m.conteudoCompartilhado) pdf.Add(8, "[5 0 R 7 0 R]");
  if (m.objetos) m.objetos(pdf);
  return pdf.Build();
}

// A line of the exam's own text, in the middle of the page.
std::string Questao(int pagina, double x = 72, double y = 421) {
  return "BT /F1 14 Tf " + Numero(x) + " " + Numero(y) + " Td (Questao " +
         (pagina == 1 ? "um" : "dois") + " do exame) Tj ET\n";
}

TMontagem ProvaDeTexto() {
  TMontagem m;
  m.conteudo = [](int pagina) { return Questao(pagina); };
  return m;
}

// A full-page picture as the page's only content, as a scanner writes it.
TMontagem Escaneada(const std::string& imagem, const std::string& dicionarioDaImagem) {
  TMontagem m;
  m.extrasDosRecursos = "/XObject << /Im0 10 0 R >>";
  m.conteudo = [](int) { return std::string("q 595 0 0 842 0 0 cm /Im0 Do Q"); };
  m.objetos = [imagem, dicionarioDaImagem](PdfBuilder& pdf) {
    pdf.AddStream(10, "/Type /XObject /Subtype /Image " + dicionarioDaImagem, imagem);
  };
  return m;
}

TMontagem EscaneadaCinza() {
  return Escaneada(EncodeJpeg(SolidBitmap(60, 85, 190, 190, 190), 90, true),
                   "/Width 60 /Height 85 /ColorSpace /DeviceGray /BitsPerComponent 8 "
                   "/Filter /DCTDecode");
}

// A grey scan of a white sheet: its margins white, the writing grey and
// dark, all of it more than 70 pt from the top.
TMontagem EscaneadaComMargemBranca() {
  platform::TBitmap folha = SolidBitmap(60, 85, 255, 255, 255);
  for (int y = 10; y < 80; ++y) {
    for (int x = 5; x < 55; ++x) {
      const std::uint8_t tom = (x / 3 + y) % 4 == 0 ? 30 : 190;
      folha.SetPixel(x, y, {tom, tom, tom, 255});
    }
  }
  return Escaneada(EncodeJpeg(folha, 90, true),
                   "/Width 60 /Height 85 /ColorSpace /DeviceGray /BitsPerComponent 8 "
                   "/Filter /DCTDecode");
}

// A 1-bit scan, 64 x 84 dots: the top 4 rows (40 pt) black, a black mark in
// the middle, white elsewhere.
TMontagem EscaneadaDeUmBit() {
  std::string pontos;
  for (int linha = 0; linha < 84; ++linha) {
    for (int byte = 0; byte < 8; ++byte) {
      const bool preto = linha < 4 || (linha >= 40 && linha < 43 && byte >= 2 && byte < 5);
      pontos.push_back(static_cast<char>(preto ? 0x00 : 0xFF));
    }
  }
  return Escaneada(pontos, "/Width 64 /Height 84 /ColorSpace /DeviceGray /BitsPerComponent 1");
}

TMontagem ComoGoogleDocs() {
  TMontagem m;
  m.conteudo = [](int pagina) { return "1 1 1 rg 0 0 595 842 re f 0 g\n" + Questao(pagina); };
  return m;
}

TMontagem FormularioOpaco() {
  TMontagem m;
  m.extrasDosRecursos = "/XObject << /Fm0 10 0 R >>";
  m.conteudo = [](int) { return std::string("/Fm0 Do"); };
  m.objetos = [](PdfBuilder& pdf) {
    pdf.AddStream(10,
                  "/Type /XObject /Subtype /Form /BBox [0 0 595 842] "
                  "/Resources << /Font << /F1 3 0 R >> >>",
                  "1 1 1 rg 0 0 595 842 re f 0 g\n" + Questao(1));
  };
  return m;
}

TMontagem ComQsDeSobra() {
  TMontagem m;
  m.conteudo = [](int pagina) {
    return Questao(pagina) + "Q Q Q 0.5 0 0 0.5 100 100 cm 0 0 1 rg 0 0 200 200 re f\n";
  };
  return m;
}

// The same exam without the three "Q" that have no saved state to restore:
// what viewers that pass over such a "Q" (pdf.js, MuPDF) draw. Poppler
// stops drawing the square after them on the exam itself; on the copies,
// whose own saved states take those "Q", it draws the square too.
TMontagem SemOsQsDeSobra() {
  TMontagem m;
  m.conteudo = [](int pagina) {
    return Questao(pagina) + "0.5 0 0 0.5 100 100 cm 0 0 1 rg 0 0 200 200 re f\n";
  };
  return m;
}

TMontagem TextoSemFim() {
  TMontagem m;
  m.conteudo = [](int) { return std::string("BT /F1 14 Tf 72 421 Td (Questao aberta) Tj"); };
  return m;
}

TMontagem DentroDeCamadaOculta() {
  TMontagem m;
  m.extrasDoCatalogo = "/OCProperties << /OCGs [10 0 R] /D << /OFF [10 0 R] /Order [10 0 R] >> >>";
  m.extrasDosRecursos = "/Properties << /oc1 10 0 R >>";
  m.conteudo = [](int pagina) {
    return Questao(pagina) + "/OC /oc1 BDC 0 0 1 rg 72 100 200 50 re f\n";
  };
  m.objetos = [](PdfBuilder& pdf) { pdf.Add(10, "<< /Type /OCG /Name (Respostas) >>"); };
  return m;
}

TMontagem ConteudoCompartilhado() {
  TMontagem m;
  m.conteudoCompartilhado = true;
  // One text object split over the two streams of the array.
  m.conteudo = [](int pagina) {
    return pagina == 1 ? std::string("BT /F1 14 Tf 72 421 Td")
                       : std::string("(Questao comum) Tj ET");
  };
  return m;
}

TMontagem Girada(int graus) {
  TMontagem m = ProvaDeTexto();
  m.extrasDaPagina = "/Rotate " + std::to_string(graus);
  return m;
}

TMontagem ComCropBoxDeslocada() {
  TMontagem m = ProvaDeTexto();
  // Past the media box on the right: the visible area is [30 40 595 800].
  // (Poppler takes a crop box wider than the media box as the media
  // box's width.)
  m.extrasDaPagina = "/CropBox [30 40 620 800]";
  return m;
}

TMontagem Pequena(double largura, double altura) {
  TMontagem m;
  m.largura = largura;
  m.altura = altura;
  m.conteudo = [](int pagina) {
    return "BT /F1 8 Tf 20 12 Td (Questao " + std::to_string(pagina) + ") Tj ET";
  };
  return m;
}

struct TProva {
  const char* nome;
  std::function<TMontagem()> monta;
  double largura, altura;            // visible, as displayed
  bool recusada = false;             // too small for the label
  bool quebraONome = false;          // the long name goes onto a second line
  const char* fotografia = nullptr;  // saved for people to look at
  // What the copies are compared with, when not the exam as poppler draws it.
  std::function<TMontagem()> comoSeVe = nullptr;
};

const TProva kProvas[] = {
    {"texto", ProvaDeTexto, 595, 842},
    {"escaneada_cinza", EscaneadaCinza, 595, 842, false, false, "etiqueta-escaneada"},
    {"escaneada_de_um_bit", EscaneadaDeUmBit, 595, 842},
    {"google_docs", ComoGoogleDocs, 595, 842, false, false, "etiqueta-google-docs"},
    {"formulario_opaco", FormularioOpaco, 595, 842},
    {"qs_de_sobra", ComQsDeSobra, 595, 842, false, false, nullptr, SemOsQsDeSobra},
    {"texto_sem_ET", TextoSemFim, 595, 842},
    {"camada_oculta_aberta", DentroDeCamadaOculta, 595, 842},
    {"conteudo_compartilhado", ConteudoCompartilhado, 595, 842},
    {"girada_90", [] { return Girada(90); }, 842, 595},
    {"girada_180", [] { return Girada(180); }, 595, 842},
    {"girada_270", [] { return Girada(270); }, 842, 595},
    {"crop_box_deslocada", ComCropBoxDeslocada, 565, 760},
    {"cem_por_cem", [] { return Pequena(100, 100); }, 100, 100, true},
    {"duzentos_por_cento_e_vinte", [] { return Pequena(200, 120); }, 200, 120, false, true},
};

// ---------------------------------------------------------------------------
// Running rotulix-cli.

std::string Argumentos(const std::vector<std::string>& partes) {
  std::string linha;
  for (const std::string& parte : partes) linha += ShellQuote(parte) + " ";
  return linha;
}

// What every run shares: the roster and the logo (a solid red JPEG, so that
// its corners can be told from any page).
class TMaterial {
 public:
  TMaterial() {
    std::string lista = "RM;Nome;Linha\n";
    for (const TAluno& aluno : kAlunos) {
      lista += std::string(aluno.rm) + ";" + aluno.nome + ";" + aluno.linha + "\n";
    }
    FLista = FPasta.Write("lista.csv", lista);
    FLogo = FPasta.Write("logo.jpg", EncodeJpeg(SolidBitmap(64, 40, 255, 0, 0)));
  }
  std::vector<std::string> Rotulo(const fs::path& prova, const fs::path& saida) const {
    return {"label",        "--roster",  FLista.string(), "--turma",      kTurma,
            "--disciplina", kDisciplina, "--logo",        FLogo.string(), "--source",
            prova.string(), "--out",     saida.string()};
  }
  std::vector<std::string> Carimbo(const fs::path& prova, const fs::path& saida) const {
    return {"stamp",
            prova.string(),
            saida.string(),
            "--aluno",
            std::string(kAlunos[0].rm) + " - " + kAlunos[0].nome,
            "--turma",
            kTurma,
            "--disciplina",
            kDisciplina,
            "--logo",
            FLogo.string()};
  }

 private:
  TempDir FPasta;
  fs::path FLista;
  fs::path FLogo;
};

const TMaterial& Material() {
  static const TMaterial material;
  return material;
}

// One copy in a file to judge: the page it starts on, the lines its label
// must read.
struct TCopia {
  std::string nome;
  int primeiraPagina = 1;
  std::vector<std::string> linhas;
  const TAluno* aluno = nullptr;  // none for the teacher's copy
};

std::vector<std::string> LinhasDe(const TAluno& aluno) {
  return {LinhaDoAluno(aluno), std::string("Turma: ") + kTurma,
          std::string("Disciplina: ") + kDisciplina};
}

// ---------------------------------------------------------------------------
// Judging one copy.

struct TLinhaLida {
  std::string texto;
  PointRect caixa;
  double altura = 0;  // of the tallest word box
};

// The label's words that pdftotext reads above the rule, one entry a line,
// top first.
std::vector<TLinhaLida> LinhasDaEtiqueta(const std::string& arquivo, int pagina) {
  std::vector<TLinhaLida> linhas;
  for (const WordBox& palavra : WordBoxes(arquivo, pagina)) {
    if ((palavra.yMin + palavra.yMax) / 2 > kCentroDaRegua) continue;
    auto linha = std::find_if(linhas.begin(), linhas.end(), [&](const TLinhaLida& l) {
      return std::abs(l.caixa.top - palavra.yMin) < 2;
    });
    if (linha == linhas.end()) {
      linhas.push_back({palavra.word,
                        {palavra.xMin, palavra.yMin, palavra.xMax, palavra.yMax},
                        palavra.yMax - palavra.yMin});
      continue;
    }
    linha->texto += " " + palavra.word;
    linha->caixa.left = std::min(linha->caixa.left, palavra.xMin);
    linha->caixa.right = std::max(linha->caixa.right, palavra.xMax);
    linha->caixa.bottom = std::max(linha->caixa.bottom, palavra.yMax);
    linha->altura = std::max(linha->altura, palavra.yMax - palavra.yMin);
  }
  std::sort(linhas.begin(), linhas.end(),
            [](const TLinhaLida& a, const TLinhaLida& b) { return a.caixa.top < b.caixa.top; });
  return linhas;
}

// The lines read against the lines expected: the same, or with the first
// (the student's) wrapped once where `podeQuebrar`, its RM and the first
// two words of the name kept on the first line.
void ConfereTexto(const std::vector<TLinhaLida>& lidas, const TCopia& copia, bool podeQuebrar,
                  bool deveQuebrar) {
  std::vector<std::string> textos;
  for (const TLinhaLida& l : lidas) textos.push_back(l.texto);
  const bool quebrou = textos.size() == copia.linhas.size() + 1;
  if (quebrou && podeQuebrar && copia.aluno) {
    const std::string inicio =
        std::string("Aluno: ") + copia.aluno->rm + " - " + copia.aluno->inicio;
    EXPECT_EQ(textos[0].rfind(inicio, 0), 0u) << "the first line cuts the name: " << textos[0];
    textos[0] += " " + textos[1];
    textos.erase(textos.begin() + 1);
  } else {
    EXPECT_FALSE(deveQuebrar) << "the long name is not wrapped onto a second line";
  }
  EXPECT_EQ(textos, copia.linhas) << "the label's lines as pdftotext reads them above the rule";
}

// A line of the label, seen in pixels: its ink inside the label box, on a
// white box, across the whole line; nothing of it outside the box.
void ConfereLinhaVisivel(const RenderedPage& pagina, const RenderedPage& origem,
                         const TGeometria& g, const TLinhaLida& linha, std::size_t n) {
  SCOPED_TRACE("line " + std::to_string(n + 1) + " \"" + linha.texto + "\"");
  // pdftotext's word boxes are as tall as the text's size.
  EXPECT_GE(linha.altura, kCorpoMinimo - 0.25) << "text under 7 pt";
  const double meio = linha.caixa.Height() * 0.25;
  const PointRect faixa{linha.caixa.left - 0.5, linha.caixa.top + meio, linha.caixa.right + 0.5,
                        linha.caixa.bottom - meio};
  const PointRect dentro = g.caixa.Grown(kBorrao);
  PixelCount tinta, branco, todos, fora;
  double esquerda = 1e9, direita = -1e9;
  ForEachPixelIn(pagina, faixa, [&](double x, double y, int px, int py) {
    const auto p = pagina.At(px, py);
    todos.Add(x, y);
    if (IsWhite(p)) branco.Add(x, y);
    if (!IsDark(p)) return;
    if (!dentro.Contains(x, y)) {
      if (!IsDark(origem.At(px, py))) fora.Add(x, y);
      return;
    }
    tinta.Add(x, y);
    esquerda = std::min(esquerda, x);
    direita = std::max(direita, x);
  });
  EXPECT_EQ(fora.count, 0) << fora.count << " dark pixels outside the label box, first at "
                           << fora.Where();
  ASSERT_GT(tinta.count, 20) << "no ink shows on the line's band "
                             << PointText(faixa.left, faixa.top);
  EXPECT_GE(branco.count * 5, todos.count)
      << "the line is not on a white box: " << branco.count << " of " << todos.count
      << " pixels of its band are white";
  EXPECT_LE(esquerda, linha.caixa.left + 3) << "the line's start does not show";
  EXPECT_GE(direita, linha.caixa.right - 3) << "the line's end does not show";
}

void ConfereLogotipo(const RenderedPage& pagina, const TGeometria& g) {
  const PointRect& l = g.logotipo;
  constexpr double d = 2;
  const std::pair<double, double> dentro[] = {{l.left + d, l.top + d},
                                              {l.right - d, l.top + d},
                                              {l.left + d, l.bottom - d},
                                              {l.right - d, l.bottom - d},
                                              {(l.left + l.right) / 2, (l.top + l.bottom) / 2}};
  for (const auto& [x, y] : dentro) {
    EXPECT_TRUE(IsRed(pagina.AtPoint(x, y))) << "the logo does not show at " << PointText(x, y);
  }
  const double mx = (l.left + l.right) / 2, my = (l.top + l.bottom) / 2;
  const std::pair<double, double> fora[] = {{l.left - d, l.top - d},
                                            {l.right + d, l.top - d},
                                            {l.left - d, l.bottom + d},
                                            {l.right + d, l.bottom + d},
                                            {mx, l.top - d},
                                            {mx, l.bottom + d},
                                            {l.left - d, my},
                                            {l.right + d, my}};
  for (const auto& [x, y] : fora) {
    EXPECT_FALSE(IsRed(pagina.AtPoint(x, y)))
        << "the logo reaches past its place at " << PointText(x, y);
  }
}

void ConfereRegua(const RenderedPage& pagina, const TGeometria& g) {
  int faltam = 0;
  double primeira = 0;
  for (double x = g.regua.left + 1; x <= g.regua.right - 1; x += 2) {
    const auto p = pagina.AtPoint(x, kCentroDaRegua);
    if (std::max({p.r, p.g, p.b}) >= 60 && faltam++ == 0) primeira = x;
  }
  EXPECT_EQ(faltam, 0) << "the rule is missing at " << faltam << " points, first at "
                       << PointText(primeira, kCentroDaRegua);
  const double depois = g.regua.right + 2;
  if (depois < g.largura - g.margem) {
    EXPECT_FALSE(IsDark(pagina.AtPoint(depois, kCentroDaRegua)))
        << "the rule runs on past " << PointText(g.regua.right, kCentroDaRegua);
  }
}

// Page 1 of a copy against page 1 of the exam.
void ConferePrimeiraPagina(const RenderedPage& pagina, const RenderedPage& origem,
                           const std::string& arquivo, int numero, const TGeometria& g,
                           const TCopia& copia, const TProva& prova) {
  SCOPED_TRACE("page 1 (page " + std::to_string(numero) + " of the file)");
  ASSERT_EQ(pagina.width, origem.width);
  ASSERT_EQ(pagina.height, origem.height);
  const PointRect caixaComFolga = g.caixa.Grown(kFolgaDaCaixa);
  const PointRect logotipo = g.logotipo.Grown(kBorrao);
  const PointRect regua = g.regua.Grown(kBorrao);

  const PixelCount naMargem =
      ChangedPixels(origem, pagina, [&](double x, double y) { return NaMargem(g, x, y); });
  EXPECT_EQ(naMargem.count, 0) << naMargem.count << " pixels changed within the "
                               << Numero(g.margem) << " pt margin, first at " << naMargem.Where();
  const PixelCount alheios = ChangedPixels(origem, pagina, [&](double x, double y) {
    return !NaMargem(g, x, y) && !caixaComFolga.Contains(x, y) && !logotipo.Contains(x, y) &&
           !regua.Contains(x, y);
  });
  EXPECT_EQ(alheios.count, 0) << alheios.count
                              << " pixels changed outside the label, logo and rule, first at "
                              << alheios.Where();
  // Ink in the white boxes' padding is ink outside the label box.
  PixelCount tintaNaFolga;
  ForEachPixelIn(pagina, caixaComFolga, [&](double x, double y, int px, int py) {
    if (g.caixa.Grown(kBorrao).Contains(x, y) || logotipo.Contains(x, y) || regua.Contains(x, y))
      return;
    if (IsDark(pagina.At(px, py)) && !IsDark(origem.At(px, py))) tintaNaFolga.Add(x, y);
  });
  EXPECT_EQ(tintaNaFolga.count, 0)
      << tintaNaFolga.count << " dark pixels just outside the label box, first at "
      << tintaNaFolga.Where();

  const std::vector<TLinhaLida> lidas = LinhasDaEtiqueta(arquivo, numero);
  ConfereTexto(lidas, copia, prova.quebraONome, prova.quebraONome && copia.aluno == &kAlunos[0]);
  for (std::size_t i = 0; i < lidas.size(); ++i) {
    ConfereLinhaVisivel(pagina, origem, g, lidas[i], i);
  }
  ConfereLogotipo(pagina, g);
  ConfereRegua(pagina, g);
}

// A later page of a copy: the exam's page and the logo, nothing else.
void ConfereOutraPagina(const RenderedPage& pagina, const RenderedPage& origem,
                        const std::string& arquivo, int numero, int daCopia, const TGeometria& g) {
  SCOPED_TRACE("page " + std::to_string(daCopia) + " (page " + std::to_string(numero) +
               " of the file)");
  ASSERT_EQ(pagina.width, origem.width);
  ASSERT_EQ(pagina.height, origem.height);
  const PointRect logotipo = g.logotipo.Grown(kBorrao);
  const PixelCount alheios =
      ChangedPixels(origem, pagina, [&](double x, double y) { return !logotipo.Contains(x, y); });
  EXPECT_EQ(alheios.count, 0) << alheios.count
                              << " pixels changed outside the logo (page 1's stamps?), first at "
                              << alheios.Where();
  EXPECT_TRUE(LinhasDaEtiqueta(arquivo, numero).empty()) << "label text on a later page";
  ConfereLogotipo(pagina, g);
}

// Whitespace runs as one blank: pdftotext ends a wrapped line with one.
std::string UmEspaco(const std::string& texto) {
  return std::regex_replace(texto, std::regex("\\s+"), " ");
}

struct TOrigem {
  RenderedDocument render;
  bool limpa = false;  // poppler had nothing to say about the exam
};

void ConfereArquivo(const fs::path& arquivo, const std::vector<TCopia>& copias, int paginasPorCopia,
                    const TOrigem& origem, const TGeometria& g, const TProva& prova) {
  SCOPED_TRACE(arquivo.filename().string());
  ASSERT_TRUE(fs::exists(arquivo));
  EXPECT_TRUE(QpdfAccepts(arquivo.string())) << "qpdf --check finds faults";
  const RenderedDocument render = RenderDocument(arquivo.string(), kDpi);
  ASSERT_EQ(render.pages.size(), copias.size() * paginasPorCopia);
  if (origem.limpa) {
    EXPECT_EQ(render.complaints, "") << "poppler complains of the copy";
  }
  const std::vector<std::string> textos = PageTexts(arquivo.string());
  for (const TCopia& copia : copias) {
    SCOPED_TRACE(copia.nome);
    const int primeira = copia.primeiraPagina;
    ASSERT_GE(textos.size(), static_cast<std::size_t>(primeira));
    for (const std::string& linha : copia.linhas) {
      EXPECT_NE(UmEspaco(textos[primeira - 1]).find(linha), std::string::npos)
          << "pdftotext does not read \"" << linha << "\" in " << textos[primeira - 1];
    }
    ConferePrimeiraPagina(render.pages[primeira - 1], origem.render.pages[0], arquivo.string(),
                          primeira, g, copia, prova);
    for (int k = 2; k <= paginasPorCopia; ++k) {
      ConfereOutraPagina(render.pages[primeira + k - 2], origem.render.pages[k - 1],
                         arquivo.string(), primeira + k - 1, k, g);
    }
  }
}

// ---------------------------------------------------------------------------
// The table.

class EtiquetaVisivelTest : public ::testing::TestWithParam<TProva> {
 protected:
  TempDir FPasta;
};

void PrintTo(const TProva& prova, std::ostream* os) {
  *os << prova.nome;
}

std::string NomeDoCaso(const ::testing::TestParamInfo<TProva>& info) {
  return info.param.nome;
}

void ConfereRecusa(const CliResult& resultado, const fs::path& saida, const fs::path& pasta) {
  EXPECT_NE(resultado.exitCode, 0);
  EXPECT_FALSE(fs::exists(saida)) << "an output was written";
  EXPECT_TRUE(FileNamesIn(pasta).empty()) << "per-student files were written";
  EXPECT_TRUE(std::regex_search(resultado.err, std::regex("100 ?(x|×) ?100")))
      << "the message does not name the page's size: " << resultado.err;
}

TEST_P(EtiquetaVisivelTest, EveryRoadStampsOverTheContentInsideTheMargin) {
  const TProva& prova = GetParam();
  const TMaterial& material = Material();
  const fs::path exame = FPasta.Write("prova.pdf", Monta(prova.monta()));
  const fs::path alunos = FPasta.Path() / "alunos";
  const fs::path compacta = FPasta.Path() / "compacta.pdf";
  const fs::path inteira = FPasta.Path() / "inteira.pdf";
  const fs::path porAluno = FPasta.Path() / "por-aluno.pdf";
  const fs::path carimbada = FPasta.Path() / "carimbada.pdf";

  auto rotulo = [&](const fs::path& saida, std::vector<std::string> extras) {
    auto partes = material.Rotulo(exame, saida);
    partes.insert(partes.end(), extras.begin(), extras.end());
    return Cli(Argumentos(partes), FPasta);
  };
  struct TEstrada {
    const char* nome;
    fs::path saida;
    CliResult resultado;
  };
  TEstrada estradas[] = {
      {"label compact", compacta, rotulo(compacta, {"--teacher-copy"})},
      {"label --no-compact", inteira, rotulo(inteira, {"--no-compact"})},
      {"label --per-student", porAluno, rotulo(porAluno, {"--per-student", alunos.string()})},
      {"stamp", carimbada, Cli(Argumentos(material.Carimbo(exame, carimbada)), FPasta)},
  };

  if (prova.recusada) {
    for (const TEstrada& estrada : estradas) {
      SCOPED_TRACE(estrada.nome);
      ConfereRecusa(estrada.resultado, estrada.saida, alunos);
    }
    return;
  }

  const fs::path comoSeVe =
      prova.comoSeVe ? FPasta.Write("como-se-ve.pdf", Monta(prova.comoSeVe())) : exame;
  TOrigem origem{RenderDocument(comoSeVe.string(), kDpi), false};
  origem.limpa = origem.render.complaints.empty();
  ASSERT_EQ(origem.render.pages.size(), 2u);
  ASSERT_NEAR(origem.render.pages[0].WidthInPoints(), prova.largura, 1);
  ASSERT_NEAR(origem.render.pages[0].HeightInPoints(), prova.altura, 1);
  const TGeometria g = Geometria(prova.largura, prova.altura, kMargemPadrao);

  const TCopia ana{"copy of " + LinhaDoAluno(kAlunos[0]), 1, LinhasDe(kAlunos[0]), &kAlunos[0]};
  const TCopia bruno{"copy of " + LinhaDoAluno(kAlunos[1]), 3, LinhasDe(kAlunos[1]), &kAlunos[1]};
  const TCopia professor{"teacher's copy", 5, {kLinhaDoProfessor}, nullptr};
  for (const TEstrada& estrada : estradas) {
    SCOPED_TRACE(estrada.nome);
    ASSERT_EQ(estrada.resultado.exitCode, 0) << estrada.resultado.err;
  }
  {
    SCOPED_TRACE("label compact");
    ConfereArquivo(compacta, {ana, bruno, professor}, 2, origem, g, prova);
  }
  {
    SCOPED_TRACE("label --no-compact");
    ConfereArquivo(inteira, {ana, bruno}, 2, origem, g, prova);
  }
  {
    SCOPED_TRACE("label --per-student");
    const auto textos = PageTexts(porAluno.string());
    ASSERT_EQ(textos.size(), 4u);
    EXPECT_NE(UmEspaco(textos[0]).find(LinhaDoAluno(kAlunos[0])), std::string::npos);
    EXPECT_NE(UmEspaco(textos[2]).find(LinhaDoAluno(kAlunos[1])), std::string::npos);
    for (const TAluno& aluno : kAlunos) {
      const fs::path arquivo = alunos / (std::string(aluno.linha) + " - " + aluno.nome + ".pdf");
      ConfereArquivo(arquivo, {{"copy of " + LinhaDoAluno(aluno), 1, LinhasDe(aluno), &aluno}}, 2,
                     origem, g, prova);
    }
  }
  {
    SCOPED_TRACE("stamp");
    ConfereArquivo(carimbada, {ana}, 2, origem, g, prova);
  }
  if (prova.fotografia) {
    if (const char* pasta = std::getenv("ROTULIX_SCREENSHOTS")) {
      EXPECT_TRUE(SavePagePng(compacta.string(), 1, kDpi, fs::path(pasta) / prova.fotografia));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Provas, EtiquetaVisivelTest, ::testing::ValuesIn(kProvas), NomeDoCaso);

// ---------------------------------------------------------------------------
// The margin chosen on the command line, on label and on stamp.

TEST(EtiquetaVisivelMargemTest, TheMarginOptionMovesEveryStampAndZeroGivesTheOldPlace) {
  const TMaterial& material = Material();
  TempDir pasta;
  const fs::path exame = pasta.Write("prova.pdf", Monta(ProvaDeTexto()));
  TOrigem origem{RenderDocument(exame.string(), kDpi), false};
  origem.limpa = origem.render.complaints.empty();
  ASSERT_EQ(origem.render.pages.size(), 2u);
  const TProva prova{"texto", ProvaDeTexto, 595, 842};
  struct TCaso {
    const char* milimetros;
    double margem;
  };
  for (const TCaso caso : {TCaso{"0", 0}, TCaso{"3", 3 * kMilimetro}}) {
    SCOPED_TRACE(std::string("--margin ") + caso.milimetros);
    const TGeometria g = Geometria(prova.largura, prova.altura, caso.margem);
    const fs::path rotulada = pasta.Path() / (std::string("rotulada-") + caso.milimetros + ".pdf");
    const fs::path carimbada =
        pasta.Path() / (std::string("carimbada-") + caso.milimetros + ".pdf");
    auto rotulo = material.Rotulo(exame, rotulada);
    auto carimbo = material.Carimbo(exame, carimbada);
    for (auto* partes : {&rotulo, &carimbo})
      partes->insert(partes->end(), {"--margin", caso.milimetros});
    const CliResult rotulou = Cli(Argumentos(rotulo), pasta);
    const CliResult carimbou = Cli(Argumentos(carimbo), pasta);
    ASSERT_EQ(rotulou.exitCode, 0) << rotulou.err;
    ASSERT_EQ(carimbou.exitCode, 0) << carimbou.err;
    const TCopia ana{"copy of " + LinhaDoAluno(kAlunos[0]), 1, LinhasDe(kAlunos[0]), &kAlunos[0]};
    const TCopia bruno{"copy of " + LinhaDoAluno(kAlunos[1]), 3, LinhasDe(kAlunos[1]), &kAlunos[1]};
    ConfereArquivo(rotulada, {ana, bruno}, 2, origem, g, prova);
    ConfereArquivo(carimbada, {ana}, 2, origem, g, prova);
    if (caso.margem == 0) {
      // The old place: the lines 7.5 pt from the left, their tops 15 pt
      // apart from 7.5 pt down.
      const auto lidas = LinhasDaEtiqueta(carimbada.string(), 1);
      ASSERT_EQ(lidas.size(), 3u);
      for (std::size_t i = 0; i < lidas.size(); ++i) {
        EXPECT_NEAR(lidas[i].caixa.left, 7.5, 1) << lidas[i].texto;
      }
      EXPECT_NEAR(lidas[1].caixa.top - lidas[0].caixa.top, 15, 0.5);
      EXPECT_NEAR(lidas[2].caixa.top - lidas[1].caixa.top, 15, 0.5);
    }
  }
}

// ---------------------------------------------------------------------------
// Content that the label will cover is told on standard error, and the
// copies are written all the same.

struct TCobertura {
  const char* nome;
  std::function<TMontagem()> monta;
  bool cobre;
};

TMontagem TextoNoCanto() {
  TMontagem m;
  m.conteudo = [](int pagina) { return Questao(pagina, 20, 820); };
  return m;
}

TMontagem ComecaDoisCentimetrosAbaixo() {
  TMontagem m;
  // The text's top 2 cm under the page's top: its baseline a 14 pt
  // line lower.
  m.conteudo = [](int pagina) { return Questao(pagina, 20, 842 - 20 * kMilimetro - 14); };
  return m;
}

const TCobertura kCoberturas[] = {
    {"text in the top-left corner", TextoNoCanto, true},
    {"a scan whose corner is dark", EscaneadaDeUmBit, true},
    {"a scan with a white margin", EscaneadaComMargemBranca, false},
    {"content starting 2 cm below the top", ComecaDoisCentimetrosAbaixo, false},
};

TEST(EtiquetaVisivelCoberturaTest, CoveredContentIsToldAndTheCopiesAreStillWritten) {
  const TMaterial& material = Material();
  for (const TCobertura& caso : kCoberturas) {
    SCOPED_TRACE(caso.nome);
    TempDir pasta;
    const fs::path exame = pasta.Write("prova.pdf", Monta(caso.monta()));
    const fs::path rotulada = pasta.Path() / "rotulada.pdf";
    const fs::path carimbada = pasta.Path() / "carimbada.pdf";
    const std::pair<const char*, CliResult> estradas[] = {
        {"label", Cli(Argumentos(material.Rotulo(exame, rotulada)), pasta)},
        {"stamp", Cli(Argumentos(material.Carimbo(exame, carimbada)), pasta)},
    };
    for (const auto& [estrada, resultado] : estradas) {
      SCOPED_TRACE(estrada);
      EXPECT_EQ(resultado.exitCode, 0) << resultado.err;
      const bool avisou =
          std::regex_search(resultado.err, std::regex(std::string("(^|\n)") + kAvisoDeCobertura));
      EXPECT_EQ(avisou, caso.cobre) << resultado.err;
    }
    EXPECT_TRUE(QpdfAccepts(rotulada.string()));
    EXPECT_TRUE(QpdfAccepts(carimbada.string()));
  }
}

}  // namespace
}  // namespace rotulix::test
