/*
 * Maps a filter name to a new decoding stream over the given source. Names are compared exactly,
 * case included, and the first match returns. A result can itself be the source of a further call,
 * which is how filters chain.
 */
#include "pdf/filters/DecodeFilter.h"

#include "pdf/bytes/PDExceptions.h"
#include "pdf/filters/ASCII85Decode.h"
#include "pdf/filters/ASCIIHexDecode.h"
#include "pdf/filters/EOFStream.h"
#include "pdf/filters/FlateDecode.h"
#include "pdf/filters/LZWDecode.h"
#include "pdf/filters/RunLengthDecode.h"

namespace rotulix::pdf {

namespace {

bool IsFlate(std::string_view name) {
  return name == "FlateDecode" || name == "Fl";
}
bool IsLZW(std::string_view name) {
  return name == "LZWDecode" || name == "LZW";
}

}  // namespace

bool DecodesCompletely(std::string_view name) {
  // Keep this in step with MakeDecodeFilter: a fully decoding filter added there must be listed
  // here too.
  return IsFlate(name) || IsLZW(name) || name == "ASCIIHexDecode" || name == "AHx" ||
         name == "ASCII85Decode" || name == "A85" || name == "RunLengthDecode" || name == "RL";
}

TgtStreamPtr MakeDecodeFilter(std::string_view name, const TgtDecodeParams& params,
                              TgtStreamPtr source) {
  // Checked before the name, so a null source raises even for an unknown filter.
  if (!source) throw ExInvalidStream();
  if (IsFlate(name)) {
    return std::make_shared<TgtFlateStream>(std::move(source), params.BitsPerComponent,
                                            params.Colors, params.Columns, params.Predictor);
  }
  if (IsLZW(name)) {
    // Predictor comes first here but last in the Flate call; these are all ints, so swapped
    // arguments would compile unnoticed.
    return std::make_shared<TgtLZWStream>(std::move(source), params.Predictor, params.Columns,
                                          params.Colors, params.BitsPerComponent,
                                          params.EarlyChange);
  }
  if (name == "ASCIIHexDecode" || name == "AHx")
    return std::make_shared<TgtASCIIHexStream>(std::move(source));
  if (name == "ASCII85Decode" || name == "A85")
    return std::make_shared<TgtASCII85Stream>(std::move(source));
  if (name == "RunLengthDecode" || name == "RL")
    return std::make_shared<TgtRunLengthStream>(std::move(source));
  if (name == "CCITTFaxDecode" || name == "CCF")
    return std::make_shared<TgtCCITTStream>(std::move(source), params.CCITT);
  if (name == "DCTDecode" || name == "DCT")
    return std::make_shared<TgtDCTStream>(std::move(source), params.ColorTransform);
  if (name == "JPXDecode") return std::make_shared<TgtJPXStream>(std::move(source));
  if (name == "JBIG2Decode")
    return std::make_shared<TgtJBIG2Stream>(std::move(source), params.JBIG2Globals);
  // Matching is case-sensitive, so "flatedecode" also ends up here and its bytes pass through
  // undecoded.
  return std::make_shared<TgtEOFStream>(std::move(source));
}

}  // namespace rotulix::pdf
