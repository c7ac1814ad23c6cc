/*
 * Turns the parts of a document's encryption dictionary that passwords depend on, together with
 * its ID, into one string that can be compared for equality. ProtectionFingerprint walks a fixed
 * list of keys and has AppendCanonical write each value recursively. The text stays the same when
 * dictionary entries are reordered or when a string is written in hexadecimal instead of
 * literally.
 */
#include "pdf/security/ProtectionFingerprint.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "pdf/core/PDArray.h"
#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDBoolean.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDReal.h"
#include "pdf/core/PDString.h"

namespace rotulix::pdf {

namespace {

// The entries a standard security handler reads; everything else in the
// dictionary (a producer's private keys) leaves the passwords alone.
constexpr std::string_view kDerivingKeys[] = {
    "Filter", "SubFilter", "V",  "R",     "Length", "P",    "O",    "U",
    "OE",     "UE",        "Perms", "EncryptMetadata", "StmF", "StrF", "EFF", "CF"};

// Crypt filter dictionaries sit two levels below the encryption
// dictionary; nothing deeper takes part.
constexpr int kMaxDepth = 3;

// Scalars are tested before the depth, so a name or number still appears at the limit and just
// containers are cut. The value of a listed key has depth 0: the CF dictionary is at 0, a filter
// in it at 1 and that filter's CFM name at 2. An array or dictionary at 3 becomes "?", which also
// bounds the recursion.
void AppendCanonical(std::string& out, const TgtPDBaseObject* object, int depth) {
  if (!object) {
    out += "null";
  } else if (const auto* text = As<TgtPDString>(object)) {
    // Hexadecimal keeps binary bytes from being mistaken for the delimiters around them.
    out += '<' + BytesToHex(text->GetBytes()) + '>';
  } else if (const auto* name = As<TgtPDName>(object)) {
    out += '/' + name->GetValue();
  } else if (const auto* integer = As<TgtPDInteger>(object)) {
    out += std::to_string(integer->GetValue());
  } else if (const auto* real = As<TgtPDReal>(object)) {
    out += std::to_string(real->GetValue());
  } else if (const auto* boolean = As<TgtPDBoolean>(object)) {
    out += boolean->GetValue() ? "true" : "false";
  } else if (depth >= kMaxDepth) {
    out += '?';
  } else if (const auto* array = As<TgtPDArray>(object)) {
    out += '[';
    for (std::size_t i = 0; i < array->GetLength(); ++i) {
      AppendCanonical(out, array->Get(i), depth + 1);
      out += ' ';
    }
    out += ']';
  } else if (const auto* dict = As<TgtPDDictionary>(object)) {
    // By key: a writer may store the entries in another order.
    std::vector<std::pair<std::string, const TgtPDBaseObject*>> entries;
    for (std::size_t i = 0; i < dict->GetLength(); ++i) {
      if (const std::string* key = dict->GetKey(i)) entries.emplace_back(*key, dict->GetValue(i));
    }
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    out += "<<";
    for (const auto& [key, value] : entries) {
      out += '/' + key + ' ';
      AppendCanonical(out, value, depth + 1);
      out += ' ';
    }
    out += ">>";
  } else {
    out += '?';
  }
}

}  // namespace

std::string ProtectionFingerprint(const TgtPDBaseDoc& document) {
  const TgtPDDictionary* encrypt = document.GetEncryptDictionary();
  if (!encrypt) return {};
  std::string fingerprint;
  // A missing key still gets its line, with "null" as value, so entries cannot shift into each
  // other's place.
  for (const std::string_view key : kDerivingKeys) {
    fingerprint += '/';
    fingerprint += key;
    fingerprint += ' ';
    AppendCanonical(fingerprint, encrypt->LookUp(key), 0);
    fingerprint += '\n';
  }
  std::string instanceID;
  std::string permanentID;
  document.GetDocID(instanceID, permanentID);
  fingerprint += "/ID <" + BytesToHex(instanceID) + ">\n";
  return fingerprint;
}

}  // namespace rotulix::pdf
