#include "tests/remote/support/Certificados.h"

#include <fstream>
#include <stdexcept>
#include <vector>

#include "tests/remote/support/Processo.h"

namespace rotulix::test {
namespace {

void Openssl(const std::vector<std::string>& argumentos) {
  std::vector<std::string> argv{"/usr/bin/openssl"};
  argv.insert(argv.end(), argumentos.begin(), argumentos.end());
  const auto resultado = Executa(argv);
  if (resultado.Codigo != 0) throw std::runtime_error("openssl falhou: " + resultado.Erros);
}

}  // namespace

TCertificados Emite(const std::filesystem::path& pasta, const std::string& nome,
                    const std::string& nomesAlternativos) {
  const auto base = pasta / nome;
  TCertificados c{base.string() + "-ca.pem", base.string() + "-server.pem",
                  base.string() + "-server.key"};
  const auto chaveAutoridade = base.string() + "-ca.key";
  const auto pedido = base.string() + "-server.csr";
  const auto extensoes = base.string() + "-ext.cnf";
  std::ofstream(extensoes) << "subjectAltName=" << nomesAlternativos << "\n";
  Openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
           "-keyout", chaveAutoridade, "-out", c.Autoridade.string(), "-days", "2", "-subj",
           "/CN=Rotulix test CA " + nome});
  Openssl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
           c.Chave.string(), "-out", pedido, "-subj", "/CN=rotulix-server"});
  Openssl({"x509", "-req", "-in", pedido, "-CA", c.Autoridade.string(), "-CAkey", chaveAutoridade,
           "-CAcreateserial", "-out", c.Certificado.string(), "-days", "2", "-extfile", extensoes});
  return c;
}

}  // namespace rotulix::test
