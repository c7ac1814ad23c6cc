#include "app/job/PaginaEmBranco.h"

#include <cerrno>
#include <fstream>
#include <system_error>
#include <vector>

#include "pdf/core/NumberFormat.h"
#include "pdf/core/PDDocument.h"
#include "pdf/core/PDRect.h"
#include "pdf/facade/PDFDocument.h"
#include "pdf/page/PDPage.h"

namespace rotulix::app {

namespace {

std::array<double, 4> Numeros(const pdf::TgtPDRect& caixa) {
  return {caixa.Left(), caixa.Top(), caixa.Right(), caixa.Bottom()};
}

std::string ArrayPdf(const std::array<double, 4>& numeros) {
  std::string texto = "[";
  for (std::size_t i = 0; i < numeros.size(); ++i) {
    if (i > 0) texto += ' ';
    texto += pdf::FormatReal(numeros[i]);
  }
  return texto + "]";
}

std::string Deslocamento(std::size_t valor) {
  std::string texto = pdf::FormatUnsigned(valor);
  return std::string(10 - texto.size(), '0') + texto;
}

}  // namespace

TFormatoPagina FormatoDaUltimaPagina(pdf::TgtPDFDocument& documento) {
  TFormatoPagina formato;
  pdf::TgtPDDocument* pd = documento.GetPDDocument();
  pdf::TgtPDPage* pagina = pd ? pd->GetPage(pd->GetPageCount()) : nullptr;
  if (!pagina) return formato;
  if (const pdf::TgtPDRect* midia = pagina->GetMediaBox(); midia && midia->IsValid()) {
    formato.caixaMidia = Numeros(*midia);
  }
  if (const pdf::TgtPDRect* corte = pagina->GetCropBox(); corte && corte->IsValid()) {
    formato.caixaCorte = Numeros(*corte);
  }
  formato.rotacao = pagina->GetNormalizedRotate();
  return formato;
}

std::string PdfDePaginaEmBranco(const TFormatoPagina& formato) {
  std::string pagina = "<</Type/Page/Parent 2 0 R/MediaBox" + ArrayPdf(formato.caixaMidia);
  if (formato.caixaCorte) pagina += "/CropBox" + ArrayPdf(*formato.caixaCorte);
  if (formato.rotacao != 0) pagina += "/Rotate " + pdf::FormatInteger(formato.rotacao);
  pagina += "/Resources<<>>/Contents 4 0 R>>";
  const std::vector<std::string> objetos = {"<</Type/Catalog/Pages 2 0 R>>",
                                            "<</Type/Pages/Kids[3 0 R]/Count 1>>", pagina,
                                            "<</Length 0>>\nstream\n\nendstream"};

  std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> deslocamentos;
  for (std::size_t i = 0; i < objetos.size(); ++i) {
    deslocamentos.push_back(pdf.size());
    pdf += pdf::FormatUnsigned(i + 1) + " 0 obj\n" + objetos[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + pdf::FormatUnsigned(objetos.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t deslocamento : deslocamentos) pdf += Deslocamento(deslocamento) + " 00000 n \n";
  pdf += "trailer\n<</Size " + pdf::FormatUnsigned(objetos.size() + 1) +
         "/Root 1 0 R>>\nstartxref\n" + pdf::FormatUnsigned(xref) + "\n%%EOF\n";
  return pdf;
}

void GravaPaginaEmBranco(const std::filesystem::path& arquivo, const TFormatoPagina& formato) {
  const std::string bytes = PdfDePaginaEmBranco(formato);
  std::ofstream saida(arquivo, std::ios::binary | std::ios::trunc);
  saida.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  saida.close();
  if (!saida) {
    throw std::system_error(errno, std::generic_category(),
                            "não foi possível gravar a página em branco");
  }
}

}  // namespace rotulix::app
