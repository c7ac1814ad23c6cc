#include "pdf/filters/PDFilterManager.h"

#include <algorithm>
#include <limits>

#include "pdf/core/PDArray.h"
#include "pdf/core/PDBoolean.h"
#include "pdf/core/PDExceptions.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDName.h"
#include "pdf/filters/ASCII85Decode.h"
#include "pdf/filters/ASCIIHexDecode.h"
#include "pdf/filters/EOFStream.h"
#include "pdf/filters/FlateDecode.h"
#include "pdf/filters/ImageFilters.h"
#include "pdf/filters/LZWDecode.h"
#include "pdf/filters/RunLengthDecode.h"

namespace rotulix::pdf {

namespace {

// A parameter that is missing or of another kind takes its default.
int IntParam(const TgtPDDictionary* params, std::string_view key, int fallback) {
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

TgtPDBaseObject* LookUpEither(const TgtPDDictionary& dict, std::string_view key,
                              std::string_view shortKey) {
  TgtPDBaseObject* value = dict.LookUp(key);
  if (!value || value->IsNull()) value = dict.LookUp(shortKey);
  if (value && value->IsNull()) value = nullptr;
  return value;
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
  return name == "FlateDecode" || name == "Fl" || name == "LZWDecode" || name == "LZW" ||
         name == "ASCIIHexDecode" || name == "AHx" || name == "ASCII85Decode" || name == "A85" ||
         name == "RunLengthDecode" || name == "RL";
}

TgtStreamPtr TgtPDFilterManager::MakeFilter(std::string_view name, const TgtPDBaseObject* params,
                                            TgtStreamPtr source, const TgtPDDictionary*) {
  if (!source) throw ExInvalidStream();
  // A one-element parameter array for a single filter name.
  if (const auto* array = As<TgtPDArray>(params); array && array->GetLength() > 0)
    params = array->Get(0);
  const auto* dict = As<TgtPDDictionary>(params);

  if (name == "FlateDecode" || name == "Fl" || name == "LZWDecode" || name == "LZW") {
    const int predictor = IntParam(dict, "Predictor", 1);
    const int columns = IntParam(dict, "Columns", 1);
    const int colors = IntParam(dict, "Colors", 1);
    const int bits = IntParam(dict, "BitsPerComponent", 8);
    if (name == "FlateDecode" || name == "Fl")
      return std::make_shared<TgtFlateStream>(std::move(source), bits, colors, columns, predictor);
    const int earlyChange = IntParam(dict, "EarlyChange", 1);
    return std::make_shared<TgtLZWStream>(std::move(source), predictor, columns, colors, bits,
                                          earlyChange);
  }
  if (name == "ASCIIHexDecode" || name == "AHx")
    return std::make_shared<TgtASCIIHexStream>(std::move(source));
  if (name == "ASCII85Decode" || name == "A85")
    return std::make_shared<TgtASCII85Stream>(std::move(source));
  if (name == "RunLengthDecode" || name == "RL")
    return std::make_shared<TgtRunLengthStream>(std::move(source));
  if (name == "CCITTFaxDecode" || name == "CCF") {
    TgtCCITTParams ccitt;
    ccitt.K = IntParam(dict, "K", ccitt.K);
    ccitt.EndOfLine = BoolParam(dict, "EndOfLine", ccitt.EndOfLine);
    ccitt.EncodedByteAlign = BoolParam(dict, "EncodedByteAlign", ccitt.EncodedByteAlign);
    ccitt.Columns = IntParam(dict, "Columns", ccitt.Columns);
    ccitt.Rows = IntParam(dict, "Rows", ccitt.Rows);
    ccitt.EndOfBlock = BoolParam(dict, "EndOfBlock", ccitt.EndOfBlock);
    ccitt.BlackIs1 = BoolParam(dict, "BlackIs1", ccitt.BlackIs1);
    return std::make_shared<TgtCCITTStream>(std::move(source), ccitt);
  }
  if (name == "DCTDecode" || name == "DCT")
    return std::make_shared<TgtDCTStream>(std::move(source), IntParam(dict, "ColorTransform", -1));
  if (name == "JPXDecode") return std::make_shared<TgtJPXStream>(std::move(source));
  if (name == "JBIG2Decode") {
    TgtStreamPtr globals;
    if (dict) {
      if (const auto* stream = As<TgtPDStream>(dict->LookUp("JBIG2Globals")))
        globals = stream->GetStream();
    }
    return std::make_shared<TgtJBIG2Stream>(std::move(source), std::move(globals));
  }
  return std::make_shared<TgtEOFStream>(std::move(source));
}

std::unique_ptr<TgtPDStream> TgtPDFilterManager::GetFilter(std::shared_ptr<TgtPDDictionary> dict,
                                                           TgtStreamPtr raw) {
  if (!dict) throw ExInvalidObject();
  if (!raw) throw ExInvalidStream();
  const TgtPDBaseObject* filter = LookUpEither(*dict, "Filter", "F");
  const TgtPDBaseObject* params = LookUpEither(*dict, "DecodeParms", "DP");
  if (const auto* array = As<TgtPDArray>(params); array && array->GetLength() == 0)
    params = nullptr;

  TgtStreamPtr top = raw;
  if (const auto* name = As<TgtPDName>(filter)) {
    top = MakeFilter(name->GetValue(), params, std::move(raw), dict.get());
  } else if (const auto* filters = As<TgtPDArray>(filter)) {
    const auto* paramArray = As<TgtPDArray>(params);
    for (std::size_t i = 0; i < filters->GetLength(); ++i) {
      const auto* element = As<TgtPDName>(filters->Get(i));
      if (!element) {
        // Whatever follows cannot be decoded: hand on what was built so far.
        top = std::make_shared<TgtEOFStream>(std::move(top));
        break;
      }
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
  return std::make_unique<TgtPDStream>(std::move(top), std::move(dict));
}

}  // namespace rotulix::pdf
