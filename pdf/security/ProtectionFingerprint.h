#pragma once

#include <string>

namespace rotulix::pdf {

class TgtPDBaseDoc;

// What decides which passwords open a protected document and what they
// grant: the entries of its encryption dictionary that the file key and the
// password checks derive from (handler, version, revision, key length,
// permissions, the password strings, the crypt filters) and the first
// string of its ID, in one canonical byte string. Two documents with equal
// fingerprints open with the same user and owner passwords. Empty for a
// document without protection.
std::string ProtectionFingerprint(const TgtPDBaseDoc& document);

}  // namespace rotulix::pdf
