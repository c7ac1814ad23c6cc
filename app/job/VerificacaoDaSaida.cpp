#include "app/job/VerificacaoDaSaida.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "app/job/DocumentosRetidos.h"
#include "app/job/LayoutDaEtiqueta.h"
#include "pdf/core/PDStream.h"
#include "pdf/document/PDDocument.h"
#include "pdf/draw/PageFrame.h"
#include "pdf/facade/PDFDocument.h"
#include "pdf/page/PDContentBalance.h"
#include "pdf/page/PDPage.h"
#include "pdf/page/PDPagePainting.h"
#include "pdf/security/ProtectionFingerprint.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::app {

namespace fs = std::filesystem;

namespace {

// How far a mark may stand off where it was put: rounding in the numbers
// written and the conservative bounds of glyphs.
constexpr double kFolgaDaFaixa = 1;
// The bounds read back for a line of text reach a little above and below
// its glyphs (they are taken from the size, not from the glyphs).
constexpr double kFolgaDoTexto = 5;

bool Dentro(const pdf::TgtPageBox& item, const pdf::TgtPageBox& faixa, double folga) {
  return item.Left >= faixa.Left - folga && item.Right <= faixa.Right + folga &&
         item.Bottom >= faixa.Bottom - folga && item.Top <= faixa.Top + folga;
}

// Where an item of the label may lie: its boxes within the band, its text
// within the band and what the read-back bounds add around glyphs.
double FolgaDe(const pdf::TgtPaintedItem& item) {
  return item.kind == pdf::TgtPaintKind::Text ? kFolgaDoTexto : kFolgaDaFaixa;
}


// Reads the output once, remembering what the copies share.
class TLeitura {
 public:
  TLeitura(pdf::TgtPDDocument& documento, double margemMm, std::function<void()> antesDeCadaPagina)
      : FDocumento(documento),
        FMargemMm(margemMm),
        FAntesDeCadaPagina(std::move(antesDeCadaPagina)) {}

  void Verifica(const TCopiaGravada& copia) {
    if (copia.logotipo.size() != static_cast<std::size_t>(copia.paginas)) {
      Falha(copia, _("the logo was not drawn on every page"));
    }
    for (int i = 0; i < copia.paginas; ++i) {
      if (FAntesDeCadaPagina) FAntesDeCadaPagina();
      pdf::TgtPDPage* pagina = FDocumento.GetPage(copia.primeiraPagina + i);
      if (!pagina) Falha(copia, platform::FormatText(_("page {0} is missing"), i + 1));
      VerificaLogotipo(copia, *pagina, i + 1);
      if (i == 0) VerificaEtiqueta(copia, *pagina);
    }
    FDados.clear();
  }

 private:
  [[noreturn]] static void Falha(const TCopiaGravada& copia, const std::string& motivo) {
    throw ESaidaIncorreta(platform::FormatText(
        _("The copy of {0} did not come out as it should ({1}); nothing was written."), copia.quem,
        motivo));
  }

  // The decoded data of the page's streams, each once per read.
  const std::string& DadosDe(const pdf::TgtPDStream* stream) {
    static const std::string kNada;
    if (!stream) return kNada;
    auto conhecido = FDados.find(stream);
    if (conhecido != FDados.end()) return conhecido->second;
    return FDados.emplace(stream, stream->GetDecodedData(pdf::kMaxContentBytes)).first->second;
  }

  // What the streams before index leave open, worked out once for pages
  // that hold the same streams (the copies of compact output share them)
  // or streams with the same data (the copies of one exam merged).
  const pdf::TgtContentBalance& AntesDe(const std::vector<const pdf::TgtPDStream*>& streams,
                                        std::size_t indice) {
    std::vector<const pdf::TgtPDStream*> mesmos(
        streams.begin(), streams.begin() + static_cast<std::ptrdiff_t>(indice));
    if (auto conhecido = FPorStreams.find(mesmos); conhecido != FPorStreams.end()) {
      return *conhecido->second;
    }
    std::vector<std::pair<std::size_t, std::size_t>> chave;
    for (const pdf::TgtPDStream* stream : mesmos) {
      const std::string& dados = DadosDe(stream);
      chave.emplace_back(std::hash<std::string>{}(dados), dados.size());
    }
    auto conhecido = FPorDados.find(chave);
    if (conhecido == FPorDados.end()) {
      pdf::TgtContentBalanceScan scan;
      for (const pdf::TgtPDStream* stream : mesmos) scan.Add(DadosDe(stream));
      conhecido = FPorDados.emplace(std::move(chave), scan.Result()).first;
    }
    return *FPorStreams.emplace(std::move(mesmos), &conhecido->second).first->second;
  }

  // Nothing of the page's content reaches a stream drawn at indice: no
  // text object or marked-content section is open there, and the states
  // saved around it are the job's own (where the marks land, checked
  // against the layout, tells that no matrix of the content reaches them).
  bool Selado(const std::vector<const pdf::TgtPDStream*>& streams, std::size_t indice) {
    const pdf::TgtContentBalance& antes = AntesDe(streams, indice);
    return antes.surplusRestores == 0 && antes.openSaves >= 1 && antes.openMarked == 0 &&
           antes.openMarkedInText == 0 && !antes.textOpen;
  }

  // The page holds the stream that drew its logo, as drawn, sealed off
  // from the page's content.
  void VerificaLogotipo(const TCopiaGravada& copia, pdf::TgtPDPage& pagina, int numero) {
    const auto streams = pdf::ContentStreamsOf(pagina);
    const std::string& desenho = copia.logotipo.at(static_cast<std::size_t>(numero - 1));
    for (std::size_t i = streams.size(); i-- > 0;) {
      if (DadosDe(streams[i]) == desenho && Selado(streams, i)) return;
    }
    Falha(copia, platform::FormatText(_("page {0} does not show the logo"), numero));
  }

  // What page 1 paints, as the library reads it: the whole page the first
  // time its content comes by; once the label is found in its place over
  // that content (so nothing of the content reached it), only the label's
  // own stream on, for the copies that share the content.
  pdf::TgtPagePainting PinturaDe(pdf::TgtPDPage& pagina,
                                 const std::vector<const pdf::TgtPDStream*>& streams,
                                 std::size_t indice, bool& inteira) {
    const pdf::TgtContentBalance* antes = &AntesDe(streams, indice);
    inteira = FConteudosProvados.count(antes) == 0;
    return inteira ? pdf::ListPagePainting(pagina) : pdf::ListPagePainting(pagina, indice);
  }

  void VerificaEtiqueta(const TCopiaGravada& copia, pdf::TgtPDPage& pagina) {
    const auto streams = pdf::ContentStreamsOf(pagina);
    // The label's stream: the last but the one that restores its state.
    std::optional<std::size_t> indice;
    for (std::size_t i = streams.size(); i-- > 0 && !indice;) {
      if (streams[i] && DadosDe(streams[i]) == copia.etiqueta) indice = i;
    }
    if (!indice || *indice + 2 != streams.size()) {
      Falha(copia, _("the label is not the last drawing of page 1"));
    }
    if (!Selado(streams, *indice)) {
      Falha(copia, _("the content of page 1 reaches the label"));
    }
    bool inteira = false;
    const pdf::TgtPagePainting pintura = PinturaDe(pagina, streams, *indice, inteira);
    const pdf::TgtPageFrame quadro = pdf::FrameOf(pdf::FormatOf(pagina));
    // The lines' white boxes may reach past the lines, out to the margin.
    const pdf::TgtPageBox faixa = NaPagina(quadro, MedidasDaEtiqueta(quadro, FMargemMm).caixas);
    std::size_t caixas = 0;
    std::size_t textos = 0;
    bool ultimos = true;
    for (const pdf::TgtPaintedItem& item : pintura.items) {
      if (item.stream != *indice) {
        ultimos = ultimos && (caixas + textos == 0);
        continue;
      }
      if (item.formDepth != 0 || !Dentro(item.box, faixa, FolgaDe(item))) {
        Falha(copia, _("the label leaves its band at the top of page 1"));
      }
      if (item.kind == pdf::TgtPaintKind::Path && item.fills && item.onlyWhite) ++caixas;
      if (item.kind == pdf::TgtPaintKind::Text && !item.onlyWhite) ++textos;
    }
    if (!ultimos || caixas < copia.linhas || textos < copia.linhas) {
      Falha(copia, _("the label's lines are not all on page 1"));
    }
    if (inteira) FConteudosProvados.insert(&AntesDe(streams, *indice));
  }

  pdf::TgtPDDocument& FDocumento;
  double FMargemMm;
  std::function<void()> FAntesDeCadaPagina;
  std::map<const pdf::TgtPDStream*, std::string> FDados;
  // The content before a label (by its balance, one per distinct data)
  // that was read whole once with the label found in its place over it.
  std::set<const pdf::TgtContentBalance*> FConteudosProvados;
  std::map<std::vector<const pdf::TgtPDStream*>, const pdf::TgtContentBalance*> FPorStreams;
  std::map<std::vector<std::pair<std::size_t, std::size_t>>, pdf::TgtContentBalance> FPorDados;
};

}  // namespace

void VerificaSaida(const fs::path& arquivo, const std::string& senha,
                   const std::string& protecao, const std::vector<TCopiaGravada>& copias,
                   double margemMm, const TAcompanhamentoDaLeitura& acompanhamento) {
  auto lido = std::make_unique<pdf::TgtPDFDocument>();
  TDocumentosRetidos aqui;
  const TRetencao retencao(lido, acompanhamento.retidos ? *acompanhamento.retidos : aqui);
  pdf::TgtPDFDocument& documento = *lido;
  documento.LoadFromFile(arquivo, senha);
  if (!documento.IsLoaded() || !documento.GetPDDocument()) {
    throw ESaidaIncorreta(_("The written file could not be read back; nothing was written."));
  }
  // Opening with one password proves nothing of the other: the entries
  // both derive from must be the source's.
  if (pdf::ProtectionFingerprint(*documento.GetPDDocument()->GetBaseDoc()) != protecao) {
    throw ESaidaIncorreta(
        _("The written file does not open with the same passwords as the source PDF; nothing was "
          "written."));
  }
  TLeitura leitura(*documento.GetPDDocument(), margemMm, acompanhamento.antesDeCadaPagina);
  for (const TCopiaGravada& copia : copias) {
    if (acompanhamento.antesDeCadaCopia) acompanhamento.antesDeCadaCopia();
    leitura.Verifica(copia);
  }
}

}  // namespace rotulix::app
