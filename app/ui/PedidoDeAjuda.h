#pragma once

namespace rotulix::ui {

// Whether the command line asks for the help or the version (-h, --help,
// --help-all, -?, -v, --version before a "--"). Those answers need no
// display, so they are given before the window system is opened.
bool PedeAjudaOuVersao(int argc, const char* const* argv);

}  // namespace rotulix::ui
