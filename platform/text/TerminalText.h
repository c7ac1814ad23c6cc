#pragma once

#include <string>
#include <string_view>

namespace rotulix::platform {

// Text from outside (names from the server or a roster, a PDF's strings,
// file names) as a terminal or a tab-separated row may show it: whatever
// would act instead of being shown is written as an escape, so the text
// cannot move the cursor, clear the screen, end a field or a line, and no
// byte of it is lost. The rule, reversible:
//
//   a backslash          \\ (doubled)
//   tab, line feed, CR   \t  \n  \r
//   any other control    \xHH, each byte in lower-case hex: the C0
//   character or DEL     controls (NUL is \x00, ESC is \x1b), DEL, the C1
//                        controls U+0080..U+009F (two bytes, \xc2\x9b for
//                        the CSI), the line and paragraph separators
//                        U+2028 and U+2029 and the bidirectional marks,
//                        embeddings, overrides and isolates (U+200E,
//                        U+200F, U+202A..U+202E, U+2066..U+2069)
//   a byte that is not   \xHH
//   part of well-formed
//   UTF-8
//
// Everything else, accented letters and every other script included, is
// kept as it is.
std::string EscapeForTerminal(std::string_view text);

// The same rule for a message of several lines whose own line break is
// lineBreak ("\r" in the labelling job's texts, "\n" elsewhere): each of
// those becomes "\n", and everything else is escaped as above.
std::string EscapeLinesForTerminal(std::string_view text, char lineBreak);

}  // namespace rotulix::platform
