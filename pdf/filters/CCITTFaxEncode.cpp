#include "pdf/filters/CCITTFaxEncode.h"

#include <algorithm>

#include "pdf/filters/CCITTFaxCodes.h"

namespace rotulix::pdf {

namespace {

// The first position at or after start whose colour differs from colour,
// or end. Positions past the row read as white.
int FindDiff(const std::vector<std::uint8_t>& row, int start, int end, std::uint8_t colour) {
  int i = start;
  while (i < end && row[static_cast<std::size_t>(i)] == colour) ++i;
  return i;
}

int FindDiff2(const std::vector<std::uint8_t>& row, int start, int end, std::uint8_t colour) {
  return start < end ? FindDiff(row, start, end, colour) : end;
}

std::uint8_t Pixel(const std::vector<std::uint8_t>& row, int at) {
  return at < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(at)] : 0;
}

}  // namespace

TgtCCITTFaxEncoder::TgtCCITTFaxEncoder(int columns, int k)
    : FColumns(std::max(columns, 0)), FK(k), FReference(static_cast<std::size_t>(FColumns), 0) {}

void TgtCCITTFaxEncoder::PutBits(const char* bits) {
  for (const char* bit = bits; *bit; ++bit) {
    FByte = static_cast<std::uint8_t>((FByte << 1) | (*bit == '1' ? 1 : 0));
    if (++FBitCount == 8) {
      FOut.push_back(static_cast<char>(FByte));
      FByte = 0;
      FBitCount = 0;
    }
  }
}

// A run is written as make-up codes for its multiples of 64 and one
// terminating code for the rest.
void TgtCCITTFaxEncoder::PutRun(int length, bool black) {
  const auto& terminating = black ? ccitt::kBlackTerminating : ccitt::kWhiteTerminating;
  const auto& makeUp = black ? ccitt::kBlackMakeUp : ccitt::kWhiteMakeUp;
  while (length >= 2624) {
    PutBits(ccitt::kExtendedMakeUp.back());  // 2560
    length -= 2560;
  }
  if (length >= 64) {
    const int units = length / 64;  // 1 .. 40
    if (units <= 27) {
      PutBits(makeUp[static_cast<std::size_t>(units - 1)]);
    } else {
      PutBits(ccitt::kExtendedMakeUp[static_cast<std::size_t>(units - 28)]);
    }
    length -= units * 64;
  }
  PutBits(terminating[static_cast<std::size_t>(length)]);
}

void TgtCCITTFaxEncoder::EncodeRow1D(const std::vector<std::uint8_t>& row) {
  std::uint8_t colour = 0;  // every row starts with a white run, maybe empty
  int at = 0;
  while (at < FColumns) {
    const int end = FindDiff(row, at, FColumns, colour);
    PutRun(end - at, colour != 0);
    at = end;
    colour ^= 1;
  }
}

// The two-dimensional coding of T.6, section 2.2: each changing element a1
// of the coding row is coded against the changing elements b1, b2 of the
// reference row in pass, vertical or horizontal mode.
void TgtCCITTFaxEncoder::EncodeRow2D(const std::vector<std::uint8_t>& row) {
  const std::vector<std::uint8_t>& ref = FReference;
  const int bits = FColumns;
  int a0 = 0;
  int a1 = Pixel(row, 0) != 0 ? 0 : FindDiff(row, 0, bits, 0);
  int b1 = Pixel(ref, 0) != 0 ? 0 : FindDiff(ref, 0, bits, 0);
  for (;;) {
    const int b2 = FindDiff2(ref, b1, bits, Pixel(ref, b1));
    if (b2 >= a1) {
      const int d = b1 - a1;
      if (d < -3 || d > 3) {
        const int a2 = FindDiff2(row, a1, bits, Pixel(row, a1));
        PutBits(ccitt::kHorizontal);
        if (a0 + a1 == 0 || Pixel(row, a0) == 0) {
          PutRun(a1 - a0, false);
          PutRun(a2 - a1, true);
        } else {
          PutRun(a1 - a0, true);
          PutRun(a2 - a1, false);
        }
        a0 = a2;
      } else {
        PutBits(ccitt::kVertical[static_cast<std::size_t>(d + 3)]);
        a0 = a1;
      }
    } else {
      PutBits(ccitt::kPass);
      a0 = b2;
    }
    if (a0 >= bits) break;
    const std::uint8_t colour = Pixel(row, a0);
    a1 = FindDiff(row, a0, bits, colour);
    b1 = FindDiff(ref, a0, bits, colour ^ 1);
    b1 = FindDiff(ref, b1, bits, colour);
  }
}

void TgtCCITTFaxEncoder::EncodeRow(const std::uint8_t* black) {
  std::vector<std::uint8_t> row(static_cast<std::size_t>(FColumns));
  for (int x = 0; x < FColumns; ++x) row[static_cast<std::size_t>(x)] = black[x] ? 1 : 0;
  if (FK < 0) {
    EncodeRow2D(row);
    FReference = std::move(row);
  } else {
    EncodeRow1D(row);
  }
}

std::string TgtCCITTFaxEncoder::Finish() {
  const int endOfLines = FK < 0 ? 2 : 6;
  for (int i = 0; i < endOfLines; ++i) PutBits(ccitt::kEndOfLine);
  if (FBitCount > 0) {
    FOut.push_back(static_cast<char>(FByte << (8 - FBitCount)));
    FByte = 0;
    FBitCount = 0;
  }
  return std::move(FOut);
}

}  // namespace rotulix::pdf
