/*
 * Scans the arguments for an exact match with a help or version option, before any other parsing.
 */
#include "app/ui/PedidoDeAjuda.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace rotulix::ui {

bool PedeAjudaOuVersao(int argc, const char* const* argv) {
  static constexpr std::array<std::string_view, 6> kPedidos{"-h", "--help", "--help-all",
                                                            "-?", "-v",     "--version"};
  for (int i = 1; i < argc; ++i) {
    const std::string_view argumento = argv[i];
    // After "--" nothing counts as an option: "-- -h" gives false, "-h --" gives true.
    if (argumento == "--") return false;
    if (std::ranges::find(kPedidos, argumento) != kPedidos.end()) return true;
  }
  return false;
}

}  // namespace rotulix::ui
