#pragma once

namespace rotulix::pdf {

// How the pixels of a picture are stored in the PDF image made for it.
enum TgtImageWatermarkOutputFormat {
  iwoBMP = 0,     // 8-bit RGB samples, uncompressed (the writer compresses them)
  iwoCCITT3 = 1,  // black and white, CCITT Group 3 one-dimensional (K 0)
  iwoCCITT4 = 2   // black and white, CCITT Group 4 (K -1)
};

}  // namespace rotulix::pdf
