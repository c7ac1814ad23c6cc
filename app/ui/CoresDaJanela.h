/*
 * Holds the window colours as style sheet strings, together with a table of the text and
 * background pairs that actually meet on screen. A colour used in several pairs has to satisfy
 * each of them, so changing one means checking every row that names it.
 */
#pragma once

namespace rotulix::ui {

// The colours the windows write text in, and what the text stands on. Each
// pair in kParesDeTexto must keep a contrast of at least 4.5:1.
inline constexpr const char* kCorDoFundoDosGrupos = "#faf7fd";
inline constexpr const char* kCorDosPassos = "#b00000";
inline constexpr const char* kCorDosDados = "#0000c0";
inline constexpr const char* kCorDoTextoEscuro = "#3c1f63";
inline constexpr const char* kCorDoCabecalho = "#e6dcf2";
// The two ends of the button gradient. White on this lighter end comes to about 4.9:1, so it can
// hardly be made lighter and still keep 4.5:1.
inline constexpr const char* kCorDoBotaoEmCima = "#8460b4";
inline constexpr const char* kCorDoBotaoEmBaixo = "#5e3f8a";
inline constexpr const char* kCorDoTextoDoBotao = "#ffffff";
inline constexpr const char* kCorDoTextoDoProgresso = "#1d0b33";
inline constexpr const char* kCorDoFundoDoProgresso = "#ffffff";
inline constexpr const char* kCorDoProgresso = "#c9b6e6";

struct TParDeCores {
  const char* Texto;
  const char* Fundo;
  const char* Onde;
};

// Text over a gradient or a progress bar crosses two backgrounds, so each has its own row.
inline constexpr TParDeCores kParesDeTexto[] = {
    {kCorDosPassos, kCorDoFundoDosGrupos, "números dos passos, Turma, Disciplina"},
    {kCorDosDados, kCorDoFundoDosGrupos, "PDF, turma e disciplina escolhidos"},
    {kCorDoTextoEscuro, kCorDoFundoDosGrupos, "caixas de opção, títulos dos grupos"},
    {kCorDoTextoEscuro, kCorDoCabecalho, "cabeçalhos das listas, barra de status"},
    {kCorDoTextoDoBotao, kCorDoBotaoEmCima, "botões (alto)"},
    {kCorDoTextoDoBotao, kCorDoBotaoEmBaixo, "botões (baixo)"},
    {kCorDoTextoDoProgresso, kCorDoFundoDoProgresso, "barra de progresso (vazia)"},
    {kCorDoTextoDoProgresso, kCorDoProgresso, "barra de progresso (cheia)"},
};

}  // namespace rotulix::ui
