/*
 * Builds the chain of decoders that a stream's dictionary asks for and wraps its outermost stream
 * in a stream object. GetFilter looks up the filter and parameter entries, then calls MakeFilter
 * once per filter name, each result becoming the source of the next. MakeFilter turns the PDF
 * parameter object into a plain TgtDecodeParams before the decoder is made. FilterNames walks the
 * same entry without building anything, so its reading of the entry must stay in step with
 * GetFilter's. No state is kept between calls.
 */
#include "pdf/core/PDFilterManager.h"

#include <algorithm>
#include <limits>

#include "pdf/bytes/PDExceptions.h"
#include "pdf/core/PDArray.h"
#include "pdf/core/PDBoolean.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDName.h"
#include "pdf/filters/DecodeFilter.h"
#include "pdf/filters/EOFStream.h"

namespace rotulix::pdf {

namespace {

// A parameter that is missing or of another kind takes its default.
int IntParam(const TgtPDDictionary* params, std::string_view key, int fallback) {
  // Clamping matters because a plain cast could turn a bad value into a good one: 4294967297 would
  // wrap to 1, while clamped it stays at 2147483647.
  if (!params) return fallback;
  const auto* value = As<TgtPDInteger>(params->LookUp(key));
  if (!value) return fallback;
  // Out-of-range values stay out of range, for the filters to refuse.
  return static_cast<int>(std::clamp<std::int64_t>(value->GetValue(), std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

bool BoolParam(const TgtPDDictionary* params, std::string_view key, bool fallback) {
  if (!params) return fallback;
  const auto* value = As<TgtPDBoolean>(params->LookUp(key));
  return value ? value->GetValue() : fallback;
}

// A null object counts as absent, so a null under the long key still lets the short key answer,
// and callers need to test for nullptr alone.
TgtPDBaseObject* LookUpEither(const TgtPDDictionary& dict, std::string_view key,
                              std::string_view shortKey) {
  TgtPDBaseObject* value = dict.LookUp(key);
  if (!value || value->IsNull()) value = dict.LookUp(shortKey);
  if (value && value->IsNull()) value = nullptr;
  return value;
}

// The parameters of one filter as its DecodeParms entry gives them: a
// dictionary, or a one-element array holding it; anything else means the
// defaults.
TgtDecodeParams ReadDecodeParams(const TgtPDBaseObject* params) {
  if (const auto* array = As<TgtPDArray>(params); array && array->GetLength() > 0)
    params = array->Get(0);
  const auto* dict = As<TgtPDDictionary>(params);
  // Each field is passed as its own fallback below, so the defaults live only in TgtDecodeParams
  // and a bad entry leaves its field untouched.
  TgtDecodeParams read;
  if (!dict) return read;
  read.Predictor = IntParam(dict, "Predictor", read.Predictor);
  read.Columns = IntParam(dict, "Columns", read.Columns);
  read.Colors = IntParam(dict, "Colors", read.Colors);
  read.BitsPerComponent = IntParam(dict, "BitsPerComponent", read.BitsPerComponent);
  read.EarlyChange = IntParam(dict, "EarlyChange", read.EarlyChange);
  // Columns is read a second time here because the CCITT settings keep their own field with their
  // own default.
  TgtCCITTParams& ccitt = read.CCITT;
  ccitt.K = IntParam(dict, "K", ccitt.K);
  ccitt.EndOfLine = BoolParam(dict, "EndOfLine", ccitt.EndOfLine);
  ccitt.EncodedByteAlign = BoolParam(dict, "EncodedByteAlign", ccitt.EncodedByteAlign);
  ccitt.Columns = IntParam(dict, "Columns", ccitt.Columns);
  ccitt.Rows = IntParam(dict, "Rows", ccitt.Rows);
  ccitt.EndOfBlock = BoolParam(dict, "EndOfBlock", ccitt.EndOfBlock);
  ccitt.BlackIs1 = BoolParam(dict, "BlackIs1", ccitt.BlackIs1);
  read.ColorTransform = IntParam(dict, "ColorTransform", read.ColorTransform);
  if (const auto* stream = As<TgtPDStream>(dict->LookUp("JBIG2Globals")))
    read.JBIG2Globals = stream->GetStream();
  return read;
}

}  // namespace

std::vector<std::string> TgtPDFilterManager::FilterNames(const TgtPDDictionary& dict,
                                                         bool& malformed) {
  std::vector<std::string> names;
  malformed = false;
  const TgtPDBaseObject* filter = dict.LookUp("Filter");
  if (!filter || filter->IsNull()) filter = dict.LookUp("F");
  if (!filter || filter->IsNull()) return names;
  if (const auto* name = As<TgtPDName>(filter)) {
    names.push_back(name->GetValue());
  } else if (const auto* array = As<TgtPDArray>(filter)) {
    for (std::size_t i = 0; i < array->GetLength(); ++i) {
      const auto* element = As<TgtPDName>(array->Get(i));
      // The names before the bad element are kept: [/FlateDecode 5 /LZWDecode] gives FlateDecode
      // alone with malformed set, matching where GetFilter stops its chain.
      if (!element) {
        malformed = true;
        break;
      }
      names.push_back(element->GetValue());
    }
  } else {
    malformed = true;
  }
  return names;
}

bool TgtPDFilterManager::DecodesCompletely(std::string_view name) {
  // The namespace qualifier is needed: unqualified, the name would find this member and call
  // itself without end.
  return pdf::DecodesCompletely(name);
}

TgtStreamPtr TgtPDFilterManager::MakeFilter(std::string_view name, const TgtPDBaseObject* params,
                                            TgtStreamPtr source, const TgtPDDictionary*) {
  return MakeDecodeFilter(name, ReadDecodeParams(params), std::move(source));
}

std::unique_ptr<TgtPDStream> TgtPDFilterManager::GetFilter(std::shared_ptr<TgtPDDictionary> dict,
                                                           TgtStreamPtr raw) {
  if (!dict) throw ExInvalidObject();
  if (!raw) throw ExInvalidStream();
  const TgtPDBaseObject* filter = LookUpEither(*dict, "Filter", "F");
  const TgtPDBaseObject* params = LookUpEither(*dict, "DecodeParms", "DP");
  if (const auto* array = As<TgtPDArray>(params); array && array->GetLength() == 0)
    params = nullptr;

  // A copy, not a move: when the filter entry is absent or of another kind, neither branch runs
  // and the raw data itself becomes the result.
  TgtStreamPtr top = raw;
  if (const auto* name = As<TgtPDName>(filter)) {
    top = MakeFilter(name->GetValue(), params, std::move(raw), dict.get());
  } else if (const auto* filters = As<TgtPDArray>(filter)) {
    const auto* paramArray = As<TgtPDArray>(params);
    // The first name sits closest to the raw data. For [/ASCII85Decode /FlateDecode], the first
    // pass wraps raw in ASCII85 and the second wraps that in Flate, so a read from top passes
    // through both.
    for (std::size_t i = 0; i < filters->GetLength(); ++i) {
      const auto* element = As<TgtPDName>(filters->Get(i));
      if (!element) {
        // Whatever follows cannot be decoded: hand on what was built so far.
        top = std::make_shared<TgtEOFStream>(std::move(top));
        break;
      }
      // Stays null when several filters share one plain dictionary, since nothing tells which
      // filter it belongs to; all of them then run on defaults.
      const TgtPDBaseObject* elementParams = nullptr;
      if (paramArray) {
        elementParams = paramArray->Get(i);
      } else if (filters->GetLength() == 1) {
        // Writers that put a single filter in an array often leave its
        // parameters as a plain dictionary.
        elementParams = params;
      }
      top = MakeFilter(element->GetValue(), elementParams, std::move(top), dict.get());
    }
  }
  // The dictionary is handed over last because the calls above still use it.
  return std::make_unique<TgtPDStream>(std::move(top), std::move(dict));
}

}  // namespace rotulix::pdf
