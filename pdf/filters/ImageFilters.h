#pragma once

#include "pdf/bytes/Stream.h"
#include "pdf/filters/FilterStream.h"

namespace rotulix::pdf {

// Image-only filters. Nothing in this program looks at image samples: it
// stamps and merges pages and copies image streams as they are. These
// streams therefore deliver the raw, still encoded bytes, and keep the
// decode parameters so that a real decoder can be put behind them later.
// The filter name tells the writer that the data is still encoded.

struct TgtCCITTParams {
  int K = 0;
  bool EndOfLine = false;
  bool EncodedByteAlign = false;
  int Columns = 1728;
  int Rows = 0;
  bool EndOfBlock = true;
  bool BlackIs1 = false;
};

class TgtCCITTStream : public TgtFilterStream {
 public:
  TgtCCITTStream(TgtStreamPtr source, const TgtCCITTParams& params);
  const TgtCCITTParams& GetParams() const { return FParams; }

 private:
  TgtCCITTParams FParams;
};

class TgtDCTStream : public TgtFilterStream {
 public:
  // colorTransform -1: decided from the image.
  explicit TgtDCTStream(TgtStreamPtr source, int colorTransform = -1);
  int GetColorTransform() const { return FColorTransform; }

 private:
  int FColorTransform;
};

class TgtJPXStream : public TgtFilterStream {
 public:
  explicit TgtJPXStream(TgtStreamPtr source);
};

class TgtJBIG2Stream : public TgtFilterStream {
 public:
  // globals: the JBIG2Globals stream, or nullptr.
  TgtJBIG2Stream(TgtStreamPtr source, TgtStreamPtr globals);
  const TgtStreamPtr& GetGlobals() const { return FGlobals; }

 private:
  TgtStreamPtr FGlobals;
};

}  // namespace rotulix::pdf
