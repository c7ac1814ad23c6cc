#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace rotulix::app {

// The large documents a run is done with (and what holds them), kept until
// its result has been told: freeing a document of tens of thousands of
// pages takes a second or more, which neither a cancel nor the end of a job
// should make the teacher wait for. Libera frees them, on the thread that
// calls it; so does the destructor.
class TDocumentosRetidos {
 public:
  TDocumentosRetidos() = default;
  TDocumentosRetidos(const TDocumentosRetidos&) = delete;
  TDocumentosRetidos& operator=(const TDocumentosRetidos&) = delete;

  template <typename T>
  void Retem(std::unique_ptr<T> objeto) {
    if (!objeto) return;
    auto retido = std::make_unique<TRetidoDe<T>>();
    retido->objeto = std::move(objeto);
    FRetidos.push_back(std::move(retido));
  }
  void Libera() { FRetidos.clear(); }

 private:
  struct TRetido {
    virtual ~TRetido() = default;
  };
  template <typename T>
  struct TRetidoDe : TRetido {
    std::unique_ptr<T> objeto;
  };
  std::vector<std::unique_ptr<TRetido>> FRetidos;
};

// Hands objeto to retidos when the scope it is declared in ends, however it
// ends.
template <typename T>
class TRetencao {
 public:
  TRetencao(std::unique_ptr<T>& objeto, TDocumentosRetidos& retidos)
      : FObjeto(objeto), FRetidos(retidos) {}
  ~TRetencao() { FRetidos.Retem(std::move(FObjeto)); }
  TRetencao(const TRetencao&) = delete;
  TRetencao& operator=(const TRetencao&) = delete;

 private:
  std::unique_ptr<T>& FObjeto;
  TDocumentosRetidos& FRetidos;
};

}  // namespace rotulix::app
