#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pdf/page/NamedDestinations.h"

namespace rotulix::pdf {

class TgtPDArray;
class TgtPDBaseDoc;
class TgtPDBaseObject;
class TgtPDDictionary;
class TgtPDPage;
class TgtPDPageImport;

// For each page of one batch of copied pages, the object number of the
// source page and that of its copy.
using TgtPageCopyNumbers = std::unordered_map<std::uint32_t, std::uint32_t>;

// Destinations of copied pages, made to point into the copies: a
// destination of the source, in any of its forms (an explicit array, a name
// or a string looked up in the source's named destinations, a dictionary
// with "D"), becomes an explicit destination whose page is the copy of the
// page it names, when that page is one of the batch. A destination that
// names a page outside the batch, or resolves to none, is left out: it
// never points at a page of another copy, nor at a page the target does not
// list.
class TgtDestinationCopies {
 public:
  // sourceCatalog resolves the names (nullptr: no names); new arrays
  // belong to targetDoc.
  TgtDestinationCopies(const TgtPDDictionary* sourceCatalog, TgtPDBaseDoc* targetDoc,
                       TgtPageCopyNumbers pages);

  // The explicit destination on the copies that dest stands for, or nullptr.
  std::unique_ptr<TgtPDArray> Remap(TgtPDBaseObject* dest);

  // Sets holder's key to the remapped sourceDest, or removes the key.
  void SetDestination(TgtPDDictionary& holder, std::string_view key, TgtPDBaseObject* sourceDest);

  // An annotation copied within the source's own document, whose "Dest"
  // and "A" are still the original's: "Dest" is remapped, a GoTo action
  // becomes an action of the copy's own with its "D" remapped.
  void MendAnnotationCopy(TgtPDDictionary& annotation);

  // Replaces the named destinations of targetCatalog (its "Dests" and the
  // "Dests" tree under "Names") by the source's, remapped; names that
  // remap to nothing are left out. The tree becomes one leaf, sorted.
  void ReplaceNamedDestinations(TgtPDDictionary& targetCatalog);

 private:
  TgtPDNamedDestinations FNames;
  TgtPDBaseDoc* FTarget;
  TgtPageCopyNumbers FPages;
};

// The catalog of doc, or nullptr when it has none that can be read.
TgtPDDictionary* CatalogOf(TgtPDBaseDoc& doc);

// After pages (of sourceDoc) were imported into targetDoc with import as
// one batch: the destinations the importer left out are set again on the
// copies, remapped into the batch.
void RestoreImportedDestinations(const TgtPDPageImport& import,
                                 const std::vector<TgtPDPage*>& pages, TgtPDBaseDoc& sourceDoc,
                                 TgtPDBaseDoc& targetDoc);

// After pages of doc were copied within doc (original, copy): the
// destinations of the copies' annotations point into the copies.
void MendCopiedAnnotations(const std::vector<std::pair<TgtPDDictionary*, TgtPDDictionary*>>& pages,
                           TgtPDBaseDoc& doc);

}  // namespace rotulix::pdf
