#include "app/job/LayoutDaEtiqueta.h"

#include <algorithm>
#include <cstdio>

#include "pdf/core/NumberFormat.h"
#include "pdf/core/TextCodec.h"
#include "pdf/text/FontChain.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::app {

namespace {

// The label's measures in points on a page of at least kLarguraMinima x
// kAlturaMinima visible; with no margin, where earlier versions put it.
constexpr double kMargemAntiga = 7.5;
constexpr double kEntrelinha = 15;
constexpr double kCorpo = 12;
constexpr double kCorpoMinimo = 7;
constexpr double kCorpoPorEntrelinha = 0.8;
constexpr double kLinhaDeBase = 0.75;  // of the size, below the top of the line
constexpr double kAlturaDaRegua = 52.5;
constexpr double kFimDaRegua = 593.25;
constexpr double kEspessuraDaRegua = 2;
constexpr double kLarguraDoLogotipo = 75;
constexpr double kAlturaDoLogotipo = 48;
constexpr double kFolgaAntesDoLogotipo = 4.5;
constexpr double kLarguraMinima = 100;
constexpr double kAlturaMinima = 60;
// Around the glyphs of a line, its white box: above the top of the line
// (accents reach above it), below the descenders, and to the sides.
constexpr double kCaixaAcima = 0.1;    // of the size
constexpr double kCaixaAbaixo = 0.28;  // of the size, below the baseline
constexpr double kFolgaDaCaixa = 1;
constexpr char32_t kReticencias = U'\u2026';

// How much the logo is scaled down on a page too small for it.
double Escala(const pdf::TgtPageFrame& quadro, double margem) {
  const double largura = quadro.width - 2 * margem;
  const double altura = quadro.height - 2 * margem;
  return std::clamp(std::min({largura / kLarguraMinima, altura / kAlturaMinima}), 0.05, 1.0);
}

// Pads to at least four hexadecimal digits, so "ç" gives U+00E7.
std::string CodigoDe(char32_t c) {
  char texto[16];
  std::snprintf(texto, sizeof texto, "U+%04X", static_cast<unsigned>(c));
  return texto;
}

std::string Tamanho(const pdf::TgtPageFrame& quadro) {
  return pdf::FormatFixed(quadro.width, 0) + " x " + pdf::FormatFixed(quadro.height, 0) + " pt";
}

// Where the words that must always show end: the RM and the first two
// words of the name in "Aluno: RM - Nome ..."; the first word after the
// caption of another line ("Turma: ..."); the first two words of a line
// without one. A word counts with its first kPalavraEssencial characters:
// one longer than any line is cut like the rest.
constexpr std::size_t kPalavraEssencial = 30;

std::size_t InicioDoNome(const std::u32string& texto) {
  if (texto.rfind(U"Aluno: ", 0) != 0) return 0;
  const std::size_t traco = texto.find(U" - ");
  return traco == std::u32string::npos ? 7 : traco + 3;
}

std::size_t FimDoEssencial(const std::u32string& texto) {
  std::size_t inicio = InicioDoNome(texto);
  int palavras = 2;
  if (inicio == 0) {
    if (const std::size_t doisPontos = texto.find(U": "); doisPontos != std::u32string::npos) {
      inicio = doisPontos + 2;
      palavras = 1;
    }
  }
  std::size_t fim = inicio;
  for (int i = 0; i < palavras && fim < texto.size(); ++i) {
    while (fim < texto.size() && texto[fim] == U' ') ++fim;
    const std::size_t comeco = fim;
    while (fim < texto.size() && texto[fim] != U' ' && fim - comeco < kPalavraEssencial) ++fim;
  }
  return std::min(fim, texto.size());
}

// The line cut after as many characters as fit in largura ems, with "…";
// cabe tells how many characters of texto were kept.
pdf::TgtShapedLine Corta(pdf::TgtFontChain& fontes, const std::u32string& texto, double largura,
                         std::size_t& cabe) {
  cabe = 0;
  std::size_t de = 0;
  std::size_t ate = texto.size();
  const auto comReticencias = [&](std::size_t n) {
    std::u32string cortado = texto.substr(0, n);
    while (!cortado.empty() && (cortado.back() == U' ' || cortado.back() == U'\t')) {
      cortado.pop_back();
    }
    return pdf::ShapeLine(fontes, cortado + kReticencias);
  };
  while (de <= ate) {
    const std::size_t meio = de + (ate - de) / 2;
    if (comReticencias(meio).Width() <= largura) {
      cabe = meio;
      de = meio + 1;
    } else {
      if (meio == 0) break;
      ate = meio - 1;
    }
  }
  while (cabe > 0 && cabe < texto.size() && pdf::IsCombiningMark(texto[cabe])) --cabe;
  return comReticencias(cabe);
}

// The longest start of texto, ending at a word's end after the first word
// of the name, whose width at corpo fits in largura points; 0 when there is
// none.
std::size_t QuebraAntesDe(pdf::TgtFontChain& fontes, const std::u32string& texto, double largura,
                          double corpo) {
  std::size_t minimo = InicioDoNome(texto);
  while (minimo < texto.size() && texto[minimo] == U' ') ++minimo;
  std::size_t melhor = 0;
  for (std::size_t fim = texto.find(U' ', minimo); fim != std::u32string::npos;
       fim = texto.find(U' ', fim + 1)) {
    if (fim == 0) continue;
    if (pdf::ShapeLine(fontes, texto.substr(0, fim)).Width() * corpo > largura) break;
    melhor = fim;
  }
  return melhor;
}

// A line of the label while it is being set.
struct TParte {
  std::u32string texto;
  pdf::TgtShapedLine linha;
  double corpo = 0;
  // Characters of the whole logical line before this part, and the end of
  // what must show, in this part's characters (0: nothing).
  std::size_t essencial = 0;
};

}  // namespace

pdf::TgtPageBox NaPagina(const pdf::TgtPageFrame& quadro, const TRetangulo& r) {
  const double* m = quadro.matrix;
  pdf::TgtPageBox box{1e300, 1e300, -1e300, -1e300};
  for (const double x : {r.esquerda, r.direita}) {
    for (const double yAbaixo : {r.topo, r.base}) {
      const double y = quadro.height - yAbaixo;
      const double px = m[0] * x + m[2] * y + m[4];
      const double py = m[1] * x + m[3] * y + m[5];
      box.Left = std::min(box.Left, px);
      box.Right = std::max(box.Right, px);
      box.Bottom = std::min(box.Bottom, py);
      box.Top = std::max(box.Top, py);
    }
  }
  return box;
}

double MilimetrosEmPontos(double milimetros) {
  return milimetros * 72 / 25.4;
}

TLayoutDaEtiqueta::TLayoutDaEtiqueta(pdf::TgtFontChain& fontes, double margemMm)
    : FFontes(fontes), FMargemMm(margemMm) {}

void TLayoutDaEtiqueta::VerificaFontes(const std::vector<std::string>& linhas,
                                       const std::string& quem) {
  std::u32string faltam;
  for (const std::string& linha : linhas) {
    for (const char32_t c : FFontes.Missing(pdf::Utf8ToUtf32(linha))) {
      if (faltam.find(c) == std::u32string::npos) faltam.push_back(c);
    }
  }
  if (faltam.empty()) return;
  std::string lista;
  for (const char32_t c : faltam) {
    if (!lista.empty()) lista += ", ";
    // Control characters are named by their code alone.
    lista += (c < 0x20 || (c >= 0x7F && c < 0xA0))
                 ? CodigoDe(c)
                 : "\"" + pdf::Utf32ToUtf8(std::u32string(1, c)) + "\" (" + CodigoDe(c) + ")";
  }
  // TRANSLATORS: {1} names the copy, as in "student 12 - Ana".
  throw ESemFonte(platform::FormatText(
      _("No installed font shows the characters {0} of {1}; nothing was written."), lista, quem));
}

TMedidasDaEtiqueta MedidasDaEtiqueta(const pdf::TgtPageFrame& quadro, double margemMm) {
  const double pedida = MilimetrosEmPontos(std::max(0.0, margemMm));
  const double escala = Escala(quadro, pedida);
  const double margem = quadro.width > 2 * pedida && quadro.height > 2 * pedida ? pedida : 0;
  TMedidasDaEtiqueta medidas;
  medidas.logotipo = {quadro.width - margem - kLarguraDoLogotipo * escala, margem,
                      quadro.width - margem, margem + kAlturaDoLogotipo * escala};
  medidas.reguaY = kAlturaDaRegua;
  medidas.reguaEspessura = kEspessuraDaRegua;
  const double inicio = std::max(kMargemAntiga, margem);
  medidas.linhas = {inicio, inicio, medidas.logotipo.esquerda - kFolgaAntesDoLogotipo,
                    medidas.reguaY - medidas.reguaEspessura / 2};
  medidas.caixas = medidas.linhas;
  medidas.caixas.esquerda = margem;
  medidas.caixas.topo = margem;
  medidas.reguaInicio = inicio;
  const bool logotipoDesce = medidas.logotipo.base > medidas.reguaY - medidas.reguaEspessura / 2;
  medidas.reguaFim = logotipoDesce ? medidas.linhas.direita
                                   : std::min(kFimDaRegua, quadro.width - margem);
  return medidas;
}

std::vector<TLinhaPosta> TLayoutDaEtiqueta::Arruma(const pdf::TgtPageFrame& quadro,
                                                   const std::vector<std::string>& linhas,
                                                   const std::string& quem,
                                                   std::vector<std::string>* avisos) const {
  const TMedidasDaEtiqueta medidas = Medidas(quadro);
  const double largura = medidas.linhas.direita - medidas.linhas.esquerda;
  const double altura = medidas.reguaY - medidas.linhas.topo;
  const auto naoCabe = [&]() {
    return EEtiquetaNaoCabe(platform::FormatText(
        _("Page 1 shows only {0}: a readable label (at 7 pt, with the margin of {1} mm) for {2} "
          "does not fit on it; nothing was written."),
        Tamanho(quadro), pdf::FormatReal(FMargemMm), quem));
  };
  const auto corpoPara = [&](std::size_t n) {
    return std::min(kCorpo, kCorpoPorEntrelinha * std::min(kEntrelinha, altura / n));
  };
  if (linhas.empty()) return {};
  if (largura <= 0 || corpoPara(linhas.size()) < kCorpoMinimo) throw naoCabe();

  std::vector<TParte> partes;
  for (const std::string& linha : linhas) {
    TParte parte;
    parte.texto = pdf::Utf8ToUtf32(linha);
    parte.essencial = FimDoEssencial(parte.texto);
    partes.push_back(std::move(parte));
  }
  // Sets each part as large as corpo allows, down to the smallest size;
  // false when one is still too wide.
  const auto assenta = [&](double corpo) {
    bool todas = true;
    for (TParte& parte : partes) {
      parte.linha = pdf::ShapeLine(FFontes, parte.texto);
      const double emEms = parte.linha.Width();
      parte.corpo = emEms > 0 ? std::min(corpo, largura / emEms) : corpo;
      if (parte.corpo < kCorpoMinimo) todas = false;
    }
    return todas;
  };
  double corpo = corpoPara(partes.size());
  if (!assenta(corpo) && partes.size() < 4 && corpoPara(partes.size() + 1) >= kCorpoMinimo &&
      partes[0].linha.Width() * kCorpoMinimo > largura) {
    // The first line (the name) goes on onto a line of its own.
    const double corpoMaior = corpoPara(partes.size() + 1);
    std::size_t quebra = QuebraAntesDe(FFontes, partes[0].texto, largura, corpoMaior);
    if (quebra == 0) quebra = QuebraAntesDe(FFontes, partes[0].texto, largura, kCorpoMinimo);
    if (quebra > 0) {
      TParte resto;
      resto.texto = partes[0].texto.substr(quebra + 1);
      const std::size_t essencial = partes[0].essencial;
      resto.essencial = essencial > quebra + 1 ? essencial - quebra - 1 : 0;
      partes[0].texto.resize(quebra);
      partes[0].essencial = std::min(essencial, quebra);
      partes.insert(partes.begin() + 1, std::move(resto));
      corpo = corpoMaior;
      assenta(corpo);
    }
  }
  for (TParte& parte : partes) {
    if (parte.corpo >= kCorpoMinimo) continue;
    std::size_t cabe = 0;
    parte.linha = Corta(FFontes, parte.texto, largura / kCorpoMinimo, cabe);
    parte.corpo = kCorpoMinimo;
    if (cabe < parte.essencial || cabe == 0) throw naoCabe();
    if (avisos) {
      avisos->push_back(platform::FormatText(
          _("Warning: the line \"{0}\" of {1} does not fit before the logo and was cut: \"{2}\"."),
          pdf::Utf32ToUtf8(parte.texto), quem, pdf::Utf32ToUtf8(parte.linha.text)));
    }
  }

  const double entrelinha = corpo / kCorpoPorEntrelinha;
  std::vector<TLinhaPosta> postas;
  for (std::size_t i = 0; i < partes.size(); ++i) {
    TLinhaPosta posta;
    posta.topo = medidas.linhas.topo + entrelinha * static_cast<double>(i);
    posta.esquerda = medidas.linhas.esquerda;
    posta.corpo = partes[i].corpo;
    const double base = posta.topo + kLinhaDeBase * corpo;
    posta.base = base;
    const double larguraDaLinha = partes[i].linha.Width() * posta.corpo;
    const TRetangulo& area = medidas.caixas;
    posta.caixa = {std::max(area.esquerda, posta.esquerda - kFolgaDaCaixa),
                   std::max(area.topo, posta.topo - kCaixaAcima * posta.corpo - kFolgaDaCaixa),
                   std::min(area.direita, posta.esquerda + larguraDaLinha + kFolgaDaCaixa),
                   std::min(area.base, base + kCaixaAbaixo * posta.corpo + kFolgaDaCaixa)};
    posta.linha = std::move(partes[i].linha);
    postas.push_back(std::move(posta));
  }
  return postas;
}

void TLayoutDaEtiqueta::VerificaEspaco(const pdf::TgtPageFrame& quadro,
                                       const std::vector<std::string>& linhas,
                                       const std::string& quem) {
  Arruma(quadro, linhas, quem, nullptr);
}

void TLayoutDaEtiqueta::DesenhaLinhas(pdf::TgtDocumentDrawing& desenho, int pagina,
                                      const std::vector<std::string>& linhas,
                                      const std::string& quem) {
  const pdf::TgtPageFrame quadro = desenho.Frame(pagina);
  std::vector<std::string> avisos;
  const std::vector<TLinhaPosta> postas = Arruma(quadro, linhas, quem, &avisos);
  for (const std::string& aviso : avisos) Avisa(aviso);
  // The label is the last thing the page draws, in a stream of its own.
  desenho.StartOverlay(pagina);
  for (const TLinhaPosta& posta : postas) {
    const TRetangulo& caixa = posta.caixa;
    desenho.FillWhiteBox(pagina, pdf::TgtLayer::Over, {caixa.esquerda, quadro.height - caixa.base},
                         caixa.direita - caixa.esquerda, caixa.base - caixa.topo);
  }
  for (const TLinhaPosta& posta : postas) {
    desenho.DrawText(pagina, pdf::TgtLayer::Over, posta.linha,
                     {posta.esquerda, quadro.height - posta.base}, posta.corpo);
  }
}

void TLayoutDaEtiqueta::DesenhaLogotipoERegua(pdf::TgtDocumentDrawing& desenho,
                                              pdf::TgtImageHandle logotipo, int primeira,
                                              int ultima) {
  for (int pagina = primeira; pagina <= ultima; ++pagina) {
    const pdf::TgtPageFrame quadro = desenho.Frame(pagina);
    const TMedidasDaEtiqueta medidas = Medidas(quadro);
    const TRetangulo& logo = medidas.logotipo;
    desenho.PlaceImage(pagina, pdf::TgtLayer::Over, logotipo,
                       {logo.esquerda, quadro.height - logo.base}, logo.direita - logo.esquerda,
                       logo.base - logo.topo);
    if (pagina == primeira) {
      const double y = quadro.height - medidas.reguaY;
      desenho.DrawLine(pagina, pdf::TgtLayer::Over, {medidas.reguaInicio, y},
                       {medidas.reguaFim, y}, medidas.reguaEspessura);
    }
  }
}

void TLayoutDaEtiqueta::EtiquetaDocumento(pdf::TgtDocumentDrawing& desenho,
                                          const std::vector<std::string>& linhas,
                                          const std::string& logotipoJpeg,
                                          const std::string& quem,
                                          std::vector<std::string>* logotipos) {
  // The logo is read before anything is drawn: a logo that is not a JPEG
  // picture ends the job with the decoder's reason.
  const pdf::TgtImageHandle logotipo = desenho.AddJpegImage(logotipoJpeg);
  DesenhaLogotipoERegua(desenho, logotipo, 1, desenho.PageCount());
  if (logotipos) {
    for (int pagina = 1; pagina <= desenho.PageCount(); ++pagina) {
      logotipos->push_back(desenho.OverlayData(pagina));
    }
  }
  DesenhaLinhas(desenho, 1, linhas, quem);
  desenho.Finish();
}

}  // namespace rotulix::app
