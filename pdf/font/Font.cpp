#include "pdf/font/Font.h"

#include "pdf/bytes/MemoryStream.h"

namespace rotulix::pdf {

TgtFont::TgtFont() = default;

TgtFont::TgtFont(std::string name, int size, TgtFontStyles style, std::uint32_t color)
    : FName(std::move(name)), FSize(size), FStyle(style), FColor(color) {}

// Defined here because the header only forward-declares TgtMemoryStream, and unique_ptr needs the
// complete type to delete it.
TgtFont::~TgtFont() = default;

TgtMemoryStream* TgtFont::GetStream() const {
  if (FStream) FStream->Reset();
  return FStream.get();
}

void TgtFont::SetStream(TgtStream& value) {
  value.SetPosition(0);
  FStream = std::make_unique<TgtMemoryStream>(value.ReadAll());
  FStream->Reset();
}

void TgtFont::SetFont(std::string fontFileName, int size, std::uint32_t color) {
  FFileName = std::move(fontFileName);
  FSize = size;
  FColor = color;
}

void TgtFont::SetFont(std::unique_ptr<TgtMemoryStream> fontStream, int size, std::uint32_t color) {
  FStream = std::move(fontStream);
  FSize = size;
  FColor = color;
}

}  // namespace rotulix::pdf
