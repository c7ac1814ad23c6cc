// BMP files: the Windows device-independent bitmap with its 14-byte file
// header, an information header of 40 bytes or one of its longer versions
// (52, 56, 108 or 124 bytes), an optional palette and the padded pixel rows.
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/Bitmap.h"
#include "platform/ImageError.h"

namespace rotulix::platform {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;

// Reads little-endian, whatever the machine's own byte order. The casts to unsigned keep bytes
// from 0x80 up from being sign-extended into the higher bits. The caller must have checked that
// both bytes exist.
std::uint32_t U16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
}

std::uint32_t U32(std::string_view bytes, std::size_t at) {
  return U16(bytes, at) | U16(bytes, at + 2) << 16;
}

void PutU16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// The low half goes first, so 0x00000436 is written as 36 04 00 00.
void PutU32(std::string& out, std::uint32_t value) {
  PutU16(out, value & 0xFFFF);
  PutU16(out, value >> 16);
}

[[noreturn]] void Refuse(const std::string& why) {
  throw EImageError("Invalid BMP file: " + why);
}

TPixelFormat FormatOfBitCount(std::uint32_t bitCount) {
  switch (bitCount) {
    case 1:
      return TPixelFormat::pf1bit;
    case 4:
      return TPixelFormat::pf4bit;
    case 8:
      return TPixelFormat::pf8bit;
    case 24:
      return TPixelFormat::pf24bit;
    case 32:
      return TPixelFormat::pf32bit;
    default:
      Refuse("unsupported bit count " + std::to_string(bitCount));
  }
}

// Bit fields are accepted when they describe the ordinary blue-green-red
// byte order, which is what 32-bit files with alpha carry in practice.
void CheckBitfields(std::string_view bytes, std::size_t at) {
  // Three masks of four bytes each, for red, green and blue in that order. After a 40-byte header
  // they lie beyond what the header check covered, hence this check.
  if (at + 12 > bytes.size()) Refuse("truncated colour masks");
  if (U32(bytes, at) != 0x00FF0000 || U32(bytes, at + 4) != 0x0000FF00 ||
      U32(bytes, at + 8) != 0x000000FF) {
    Refuse("unsupported colour masks");
  }
}

}  // namespace

void TBitmap::LoadFromBytes(std::string_view bytes) {
  // 18 bytes are the file header plus the four-byte header size read next.
  if (bytes.size() < kFileHeaderSize + 4 || bytes[0] != 'B' || bytes[1] != 'M') {
    Refuse("no BMP signature");
  }
  const std::uint32_t headerSize = U32(bytes, kFileHeaderSize);
  if (headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
      headerSize != 124) {
    Refuse("unsupported header size " + std::to_string(headerSize));
  }
  const std::size_t headerEnd = kFileHeaderSize + headerSize;
  // Once this passes, the fixed offsets below are readable: the shortest header ends at byte 54
  // and the last field read ends at byte 50.
  if (headerEnd > bytes.size()) Refuse("truncated header");

  const auto width = static_cast<std::int32_t>(U32(bytes, 18));
  const auto rawHeight = static_cast<std::int32_t>(U32(bytes, 22));
  const std::uint32_t planes = U16(bytes, 26);
  const std::uint32_t bitCount = U16(bytes, 28);
  const std::uint32_t compression = U32(bytes, 30);
  const std::uint32_t colorsUsed = U32(bytes, 46);
  // A negative height means rows stored top-down. INT32_MIN is refused because its positive
  // counterpart does not fit the int that the bitmap takes.
  if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) Refuse("invalid size");
  if (planes != 1) Refuse("invalid plane count");
  const TPixelFormat format = FormatOfBitCount(bitCount);
  const bool topDown = rawHeight < 0;
  const std::int64_t height = topDown ? -static_cast<std::int64_t>(rawHeight) : rawHeight;

  std::size_t paletteAt = headerEnd;
  // Bit fields at other depths fall through to the compression check below and are refused there.
  if (compression == kBiBitfields && bitCount == 32) {
    // A 40-byte header has the masks after it; longer headers hold them.
    if (headerSize == 40) {
      CheckBitfields(bytes, headerEnd);
      paletteAt += 12;
    } else {
      CheckBitfields(bytes, kFileHeaderSize + 40);
    }
  } else if (compression != kBiRgb) {
    Refuse("unsupported compression " + std::to_string(compression));
  }

  std::vector<TRGBQuad> palette;
  if (bitCount <= 8) {
    const std::uint32_t maxColours = 1u << bitCount;
    // Zero stands for a full palette, so a 4-bit file with zero here must hold 16 entries.
    const std::uint32_t count = colorsUsed == 0 ? maxColours : colorsUsed;
    if (count > maxColours) Refuse("palette larger than the bit count allows");
    if (paletteAt + std::size_t{count} * 4 > bytes.size()) Refuse("truncated palette");
    palette.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::size_t at = paletteAt + std::size_t{i} * 4;
      // The fourth byte of an entry is reserved and is stored as zero, whatever the file has
      // there.
      palette[i] = {static_cast<std::uint8_t>(bytes[at]), static_cast<std::uint8_t>(bytes[at + 1]),
                    static_cast<std::uint8_t>(bytes[at + 2]), 0};
    }
  }

  // The pixel rows must lie inside the data: this bounds the allocation by
  // the size of the input, whatever width and height the header claims.
  const std::uint64_t offset = U32(bytes, 10);
  const std::uint64_t rowBytes = BmpRowBytes(width, format);
  if (offset < headerEnd || offset > bytes.size()) Refuse("pixel data offset out of range");
  // The offset was checked just before, so the subtraction cannot wrap. The product cannot either:
  // a row is under 2^33 bytes and the height under 2^31.
  if (rowBytes * static_cast<std::uint64_t>(height) > bytes.size() - offset) {
    Refuse("pixel data shorter than " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels");
  }

  // Everything is built in a separate bitmap and moved into this one at the end, so a refused file
  // leaves the current picture untouched. The constructor also applies the bitmap size limit,
  // which a large enough input can still exceed.
  TBitmap loaded(width, static_cast<int>(height), format);
  loaded.FPalette.clear();
  if (!palette.empty()) loaded.SetPalette(std::move(palette));
  for (std::int64_t row = 0; row < height; ++row) {
    const std::int64_t target = topDown ? row : height - 1 - row;
    // Whole rows can be copied because a scan line has the same packing and padding as a row in
    // the file.
    std::memcpy(loaded.ScanLine(static_cast<int>(target)),
                bytes.data() + offset + static_cast<std::uint64_t>(row) * rowBytes, rowBytes);
  }
  *this = std::move(loaded);
}

void TBitmap::LoadFromFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw EImageError("Cannot open bitmap file");
  std::ostringstream content;
  content << file.rdbuf();
  // An empty file reaches the parser as empty text and is refused for its missing signature.
  LoadFromBytes(content.str());
}

std::string TBitmap::SaveToBytes(bool topDown) const {
  const int bits = BitsPerPixel(FFormat);
  const std::size_t paletteEntries = bits <= 8 ? std::size_t{1} << bits : 0;
  // Pixels follow the two headers and a full palette: 54 bytes for 24 and 32 bits, 54 + 256 * 4 =
  // 1078 for 8 bits, 54 + 2 * 4 = 62 for 1 bit.
  const std::size_t offset = kFileHeaderSize + kInfoHeaderSize + paletteEntries * 4;
  const std::size_t imageSize = FBytesPerLine * static_cast<std::size_t>(FHeight);
  std::string out;
  out.reserve(offset + imageSize);
  out += "BM";
  // The bitmap size limit of 1 GiB keeps this total within 32 bits.
  PutU32(out, static_cast<std::uint32_t>(offset + imageSize));
  PutU32(out, 0);
  PutU32(out, static_cast<std::uint32_t>(offset));
  PutU32(out, kInfoHeaderSize);
  PutU32(out, static_cast<std::uint32_t>(FWidth));
  // The sign of the height tells the reader the row order, so it must agree with the order of the
  // loop that writes the rows.
  PutU32(out, static_cast<std::uint32_t>(topDown ? -FHeight : FHeight));
  PutU16(out, 1);
  PutU16(out, static_cast<std::uint32_t>(bits));
  PutU32(out, kBiRgb);
  PutU32(out, static_cast<std::uint32_t>(imageSize));
  PutU32(out, 3780);  // 96 pixels per inch, in pixels per metre
  PutU32(out, 3780);
  // Zero colours used means a full palette, which matches the padded one written below and what
  // LoadFromBytes expects.
  PutU32(out, 0);
  PutU32(out, 0);
  for (std::size_t i = 0; i < paletteEntries; ++i) {
    // A short or unset palette is filled up with black, because the pixel offset already counts
    // every entry.
    const TRGBQuad colour = i < FPalette.size() ? FPalette[i] : TRGBQuad{};
    out.push_back(static_cast<char>(colour.Blue));
    out.push_back(static_cast<char>(colour.Green));
    out.push_back(static_cast<char>(colour.Red));
    out.push_back('\0');
  }
  for (int row = 0; row < FHeight; ++row) {
    const std::uint8_t* line = ScanLine(topDown ? row : FHeight - 1 - row);
    out.append(reinterpret_cast<const char*>(line), FBytesPerLine);
  }
  return out;
}

void TBitmap::SaveToFile(const std::filesystem::path& path, bool topDown) const {
  std::ofstream file(path, std::ios::binary);
  const std::string bytes = SaveToBytes(topDown);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw EImageError("Cannot write bitmap file");
}

}  // namespace rotulix::platform
