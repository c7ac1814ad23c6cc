#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rotulix::platform {

// The encodings spreadsheets save text files in: Excel's "CSV" is
// Windows-1252 on a Brazilian machine, its "Unicode text" UTF-16 (little
// endian), LibreOffice offers UTF-8 or Windows-1252. ISO-8859-1's printable
// characters are a subset of Windows-1252.
enum class TextEncoding { Utf8, Windows1252, Utf16LE, Utf16BE };

// What the user may ask for: detection, or one encoding (UTF-16 in the
// byte order its mark or its zero bytes show, little endian when neither).
enum class EncodingChoice { Detect, Utf8, Windows1252, Utf16 };

// "utf-8", "windows-1252" (also "cp1252", "latin1", "iso-8859-1"),
// "utf-16", in any case; nothing for another name.
std::optional<EncodingChoice> ParseEncodingChoice(std::string_view name);

// The value of an --encoding option: Detect when it is absent; raises
// std::invalid_argument naming the names it takes otherwise.
EncodingChoice EncodingChoiceOption(const std::optional<std::string>& value);

// "UTF-8", "Windows-1252", "UTF-16 LE", "UTF-16 BE".
const char* EncodingName(TextEncoding encoding);

// What a row holding U+FFFD is refused with, in the user's language:
// "texto que não está em Windows-1252 (o arquivo mistura codificações?)".
const char* UnreadableTextMessage(TextEncoding encoding);

// U+FFFD in UTF-8: what a unit that cannot be read becomes.
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

struct DecodedText {
  std::string utf8;  // the text, without a byte-order mark
  TextEncoding encoding = TextEncoding::Utf8;
};

// The text of a file a spreadsheet saved, as UTF-8. Detection: a UTF-8 or
// UTF-16 byte-order mark decides; UTF-16 without a mark is recognised by
// the zero bytes of its ASCII characters; text that is valid UTF-8 is
// UTF-8; anything else is Windows-1252. Whatever cannot be read becomes
// U+FFFD, so that readers refuse the row it is in rather than guess:
// invalid UTF-8, unpaired UTF-16 surrogates, the five bytes Windows-1252
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D), and — when Windows-1252
// was detected, not asked for — a UTF-8 sequence, the sign of a file that
// mixes encodings, which Windows-1252 would turn into a wrong name.
DecodedText DecodeSpreadsheetText(std::string_view bytes,
                                  EncodingChoice choice = EncodingChoice::Detect);

}  // namespace rotulix::platform
