/*
 * Builds the image filter streams: each constructor gives the same source to the base stream and
 * to a TgtCopyDecode, so the bytes come out still encoded, and decode parameters, where a filter
 * has them, are only stored for the getters.
 */
#include "pdf/filters/ImageFilters.h"

#include "pdf/filters/CopyDecode.h"

namespace rotulix::pdf {

TgtCCITTStream::TgtCCITTStream(TgtStreamPtr source, const TgtCCITTParams& params)
    : TgtFilterStream(source, std::make_unique<TgtCopyDecode>(source)), FParams(params) {}

TgtDCTStream::TgtDCTStream(TgtStreamPtr source, int colorTransform)
    : TgtFilterStream(source, std::make_unique<TgtCopyDecode>(source)),
      FColorTransform(colorTransform) {}

TgtJPXStream::TgtJPXStream(TgtStreamPtr source)
    : TgtFilterStream(source, std::make_unique<TgtCopyDecode>(source)) {}

TgtJBIG2Stream::TgtJBIG2Stream(TgtStreamPtr source, TgtStreamPtr globals)
    : TgtFilterStream(source, std::make_unique<TgtCopyDecode>(source)),
      FGlobals(std::move(globals)) {}

}  // namespace rotulix::pdf
