#pragma once

#include <filesystem>
#include <string>

namespace rotulix::cli {

// The labelling job's texts hold "\r" as their line break; a terminal wants
// "\n", and the names and file names inside them are shown escaped.
std::string ForTerminal(const std::string& text);

// The job's success text: its line, then the output's path escaped whole,
// so that a line break in the file name shows as one of its characters.
std::string SuccessForTerminal(const std::filesystem::path& output);

}  // namespace rotulix::cli
