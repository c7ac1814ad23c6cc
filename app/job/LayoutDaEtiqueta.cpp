/*
 * Lays out the label in points and draws it: text lines on one page, the logo on each page of a
 * range and a rule on the first of them. VerificaFontes draws nothing, so it can run before any
 * copy exists. Both drawing methods take their scale from the page's own frame, so text, logo and
 * rule shrink together on a small page. A line too wide for the space before the logo is first set
 * smaller and only then cut, with a warning.
 */
#include "app/job/LayoutDaEtiqueta.h"

#include <algorithm>
#include <cstdio>

#include "pdf/core/NumberFormat.h"
#include "pdf/core/TextCodec.h"
#include "pdf/text/FontChain.h"
#include "pdf/text/ShapedLine.h"

namespace rotulix::app {

namespace {

// The label's measures in points, for a page of at least kLarguraMinima x
// kAlturaMinima visible.
constexpr double kMargem = 7.5;
constexpr double kTopoDaPrimeiraLinha = 7.5;
constexpr double kEntrelinha = 15;
constexpr double kCorpo = 12;
constexpr double kCorpoMinimo = 7;
constexpr double kLinhaDeBase = 0.75;  // of the size, below the top of the line
constexpr double kAlturaDaRegua = 52.5;
constexpr double kFimDaRegua = 593.25;
constexpr double kEspessuraDaRegua = 2;
constexpr double kLarguraDoLogotipo = 75;
constexpr double kAlturaDoLogotipo = 48;
constexpr double kFolgaAntesDoLogotipo = 4.5;
constexpr double kLarguraMinima = 100;
constexpr double kAlturaMinima = 60;
constexpr char32_t kReticencias = U'\u2026';

// How much the label is scaled down on a page too small for it.
double Escala(const pdf::TgtPageFrame& quadro) {
  // A page 50 pt wide and 120 pt high gives min(1, 0.5, 2) = 0.5. The 1.0 keeps a large page from
  // enlarging the label.
  return std::min({1.0, quadro.width / kLarguraMinima, quadro.height / kAlturaMinima});
}

// Pads to at least four hexadecimal digits, so "ç" gives U+00E7.
std::string CodigoDe(char32_t c) {
  char texto[16];
  std::snprintf(texto, sizeof texto, "U+%04X", static_cast<unsigned>(c));
  return texto;
}

// The line cut after as many characters as fit in largura ems with "…".
pdf::TgtShapedLine Corta(pdf::TgtFontChain& fontes, const std::u32string& texto, double largura) {
  std::size_t cabe = 0;
  std::size_t de = 0;
  std::size_t ate = texto.size();
  const auto comReticencias = [&](std::size_t n) {
    // Blanks at the cut are dropped so that the ellipsis follows the last word directly.
    std::u32string cortado = texto.substr(0, n);
    while (!cortado.empty() && (cortado.back() == U' ' || cortado.back() == U'\t')) {
      cortado.pop_back();
    }
    return pdf::ShapeLine(fontes, cortado + kReticencias);
  };
  // Binary search for the longest prefix that fits together with its ellipsis. If even the bare
  // ellipsis is too wide, cabe stays 0 and the ellipsis alone is returned.
  while (de <= ate) {
    const std::size_t meio = de + (ate - de) / 2;
    if (comReticencias(meio).Width() <= largura) {
      cabe = meio;
      de = meio + 1;
    } else {
      // The indices are unsigned: without this break, meio - 1 would wrap round at 0 and the
      // search would go on.
      if (meio == 0) break;
      ate = meio - 1;
    }
  }
  while (cabe > 0 && cabe < texto.size() && pdf::IsCombiningMark(texto[cabe])) --cabe;
  return comReticencias(cabe);
}

}  // namespace

void TLayoutDaEtiqueta::VerificaFontes(const std::vector<std::string>& linhas,
                                       const std::string& quem) {
  // Gathered over all lines before throwing, so that one error names each missing character once,
  // in the order met.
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
  throw ESemFonte("Nenhuma fonte instalada mostra os caracteres " + lista + " de " + quem +
                  "; nada foi gravado.");
}

void TLayoutDaEtiqueta::DesenhaLinhas(pdf::TgtDocumentDrawing& desenho, int pagina,
                                      const std::vector<std::string>& linhas,
                                      const std::string& quem) {
  const pdf::TgtPageFrame quadro = desenho.Frame(pagina);
  const double escala = Escala(quadro);
  if (escala < 1) {
    Avisa("Aviso: a página " + std::to_string(pagina) + " de " + quem + " mostra só " +
          pdf::FormatFixed(quadro.width, 0) + " x " + pdf::FormatFixed(quadro.height, 0) +
          " pt; a etiqueta foi reduzida para caber.");
  }
  // At full scale a page 595 pt wide leaves 595 - (75 + 4.5 + 7.5) = 508 pt for text.
  const double larguraUtil =
      quadro.width - (kLarguraDoLogotipo + kFolgaAntesDoLogotipo + kMargem) * escala;
  for (std::size_t i = 0; i < linhas.size(); ++i) {
    const std::u32string texto = pdf::Utf8ToUtf32(linhas[i]);
    pdf::TgtShapedLine linha = pdf::ShapeLine(FFontes, texto);
    double corpo = kCorpo * escala;
    // Width() is in ems, so times corpo it gives points. With 508 pt free, a line of 50 ems needs
    // 600 pt at size 12 and is set at 10.16. One of 80 ems would need 6.35, so it stops at 7 and
    // is cut to about 72.6 ems.
    if (linha.Width() * corpo > larguraUtil) {
      corpo = std::max(kCorpoMinimo * escala, larguraUtil / linha.Width());
      if (linha.Width() * corpo > larguraUtil) {
        linha = Corta(FFontes, texto, larguraUtil / corpo);
        Avisa("Aviso: a linha \"" + linhas[i] + "\" de " + quem +
              " não cabe antes do logotipo e foi cortada: \"" + pdf::Utf32ToUtf8(linha.text) +
              "\".");
      }
    }
    const double topo = (kTopoDaPrimeiraLinha + kEntrelinha * static_cast<double>(i)) * escala;
    // Uses kCorpo even when the line was set smaller, so baselines stay evenly spaced: 16.5, 31.5
    // and 46.5 pt below the top at full scale, all above the rule.
    const double base = topo + kLinhaDeBase * kCorpo * escala;
    desenho.DrawText(pagina, pdf::TgtLayer::Under, linha, {kMargem * escala, quadro.height - base},
                     corpo);
  }
}

void TLayoutDaEtiqueta::DesenhaLogotipoERegua(pdf::TgtDocumentDrawing& desenho,
                                              pdf::TgtImageHandle logotipo, int primeira,
                                              int ultima) {
  for (int pagina = primeira; pagina <= ultima; ++pagina) {
    // Read for each page, since pages of one document may differ in size.
    const pdf::TgtPageFrame quadro = desenho.Frame(pagina);
    const double escala = Escala(quadro);
    const double largura = kLarguraDoLogotipo * escala;
    const double altura = kAlturaDoLogotipo * escala;
    // The logo sits flush in the top right corner. Its lower edge is 48 pt down at full scale,
    // clear of the rule at 52.5.
    desenho.PlaceImage(pagina, pdf::TgtLayer::Over, logotipo,
                       {quadro.width - largura, quadro.height - altura}, largura, altura);
    if (pagina == primeira) {
      const double y = quadro.height - kAlturaDaRegua * escala;
      // The right end is not scaled: it lies at 593.25 pt, or at the page's edge when the page is
      // narrower.
      desenho.DrawLine(pagina, pdf::TgtLayer::Over, {kMargem * escala, y},
                       {std::min(kFimDaRegua, quadro.width), y}, kEspessuraDaRegua * escala);
    }
  }
}

void TLayoutDaEtiqueta::EtiquetaDocumento(pdf::TgtDocumentDrawing& desenho,
                                          const std::vector<std::string>& linhas,
                                          const std::string& logotipoJpeg,
                                          const std::string& quem) {
  // The logo is read before anything is drawn: a logo that is not a JPEG
  // picture ends the job with the decoder's reason.
  const pdf::TgtImageHandle logotipo = desenho.AddJpegImage(logotipoJpeg);
  // Only page 1 gets the text, while the logo goes on every page. Finish comes after all drawing.
  DesenhaLinhas(desenho, 1, linhas, quem);
  DesenhaLogotipoERegua(desenho, logotipo, 1, desenho.PageCount());
  desenho.Finish();
}

}  // namespace rotulix::app
