/*
 * Exercises the PDF object classes without a PDF file: scalars, names, strings, containers,
 * references, streams, and the rectangle and matrix helpers built on arrays. Containers own the
 * objects added to them and offer two ways to read: the plain getters follow a reference through
 * the parent document's collection, while the RefObj getters return the reference itself. Many
 * cases pin down what is shared or copied by a clone, and what a missing key, bad index or
 * dangling reference returns.
 */
#include <gtest/gtest.h>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/bytes/PDExceptions.h"
#include "pdf/core/PDArray.h"
#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDBoolean.h"
#include "pdf/core/PDCollection.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDMatrix.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDReal.h"
#include "pdf/core/PDRect.h"
#include "pdf/core/PDStream.h"
#include "pdf/core/PDString.h"
#include "pdf/core/PDTokens.h"

namespace rotulix::pdf {
namespace {

TEST(NameTest, DecodesEscapesAsReadFromAFile) {
  // A "#" followed by two hex digits becomes that byte. Otherwise the "#" is dropped together with
  // up to two characters after it, so "A#G1B" loses "#G1" and gives "AB", and "A#2" gives "A".
  const std::pair<const char*, std::string> cases[] = {
      {"A#20B", "A B"}, {"F#2B1", "F+1"}, {"AB#", "AB"},     {"A#G1B", "AB"},
      {"A#2", "A"},     {"#23#41", "#A"}, {"Plain", "Plain"}, {"a#e9", "a\xE9"},
  };
  for (const auto& [text, value] : cases) {
    EXPECT_EQ(TgtPDName(text).GetValue(), value) << text;
    EXPECT_TRUE(TgtPDName(text).IsName(text)) << text;
  }
  EXPECT_FALSE(TgtPDName("Type").IsName("type"));
}

TEST(NameTest, BlankValuesAreWrittenUnescaped) {
  // A name made only of blanks keeps them, while a space beside other characters becomes #20. The
  // bytes of UTF-8 letters pass through unchanged.
  EXPECT_EQ(EncodeName("  "), "  ");
  EXPECT_EQ(EncodeName(""), "");
  EXPECT_EQ(EncodeName("\xC3\xA9 x"), "\xC3\xA9#20x");
}

TEST(StringTest, HexTextDecodesOnRequest) {
  TgtPDString hex("4E6F", true);
  EXPECT_EQ(hex.GetString(), "4E6F");
  EXPECT_EQ(hex.GetHexToString(), "No");
  // An odd digit count is completed with a zero at the end: 4E6 reads as 4E 60.
  EXPECT_EQ(TgtPDString("4E6", true).GetHexToString(), std::string("\x4E\x60"));
  // Not valid hex: handed back as stored.
  EXPECT_EQ(TgtPDString("4X", true).GetHexToString(), "4X");
  // Without the hex flag the same characters are ordinary text and are not decoded.
  EXPECT_EQ(TgtPDString("4E6F", false).GetHexToString(), "4E6F");
}

TEST(StringTest, TextRoundTripsThroughUtf16WithByteOrderMark) {
  auto text = TgtPDString::FromText("Não é 1€");
  EXPECT_TRUE(text->IsHexString());
  // FEFF is the byte order mark; each character follows as a big-endian 16-bit unit, ending with
  // 20AC for the euro sign.
  EXPECT_EQ(text->GetString(), "FEFF004E00E3006F002000E90020003120AC");
  EXPECT_EQ(text->GetHexToString(), "Não é 1€");
  // The mark is recognised in lowercase digits too, and it is not part of the returned text.
  EXPECT_EQ(TgtPDString("feff0041", true).GetHexToString(), "A");
}

TEST(StringTest, SetHexToStringFollowsTheForm) {
  TgtPDString hex("", true);
  // The flag given at construction decides the storage: a hex string stores "Hi" as the digits
  // 4869, a literal one stores it as it is.
  hex.SetHexToString("Hi");
  EXPECT_EQ(hex.GetString(), "4869");
  TgtPDString literal("", false);
  literal.SetHexToString("Hi");
  EXPECT_EQ(literal.GetString(), "Hi");
}

TEST(ObjectKindTest, TypeAndTypeName) {
  const std::pair<std::unique_ptr<TgtPDBaseObject>, const char*> cases[] = {
      {std::make_unique<TgtPDBoolean>(true), "boolean"},
      {std::make_unique<TgtPDInteger>(1), "integer"},
      {std::make_unique<TgtPDReal>(1.5), "real"},
      {std::make_unique<TgtPDString>("s", false), "AnsiString"},
      {std::make_unique<TgtPDName>("n"), "name"},
      {std::make_unique<TgtPDCommand>("obj"), "command"},
      {std::make_unique<TgtPDNull>(), "null"},
      {std::make_unique<TgtPDEOF>(), "eof"},
      {std::make_unique<TgtPDError>(), "error"},
      {std::make_unique<TgtPDArray>(), "array"},
      {std::make_unique<TgtPDDictionary>(), "dict"},
      {std::make_unique<TgtPDIndirectRef>(1, 0), "indirect ref"},
      {std::make_unique<TgtPDStream>(), "stream"},
  };
  for (const auto& [object, name] : cases) EXPECT_STREQ(object->GetTypeName(), name);
  EXPECT_EQ(TgtPDStream().GetType(), TgtPDObjTypes::otStream);
  EXPECT_TRUE(TgtPDReal(2).IsNumber());
  EXPECT_FALSE(TgtPDName("2").IsNumber());
}

TEST(ObjectKindTest, ConstructorsSetIdentityAndChangedFlag) {
  TgtPDInteger direct(5);
  EXPECT_TRUE(direct.IsDirect());
  EXPECT_FALSE(direct.IsChanged());
  // The arguments are value, object number and generation number.
  TgtPDInteger indirect(5, 12, 1);
  EXPECT_EQ(indirect.ObjNumber(), 12u);
  EXPECT_EQ(indirect.GenNumber(), 1u);
  // A new dictionary counts as changed before anything is added, unlike the integer above.
  EXPECT_TRUE(TgtPDDictionary().IsChanged());
}

TEST(DictionaryTest, DuplicateKeysLookUpTheLaterOneAndRemoveOneAtATime) {
  TgtPDDictionary dict;
  dict.Add("K", std::make_unique<TgtPDInteger>(1));
  dict.Add("A", std::make_unique<TgtPDInteger>(0));
  dict.Add("K", std::make_unique<TgtPDInteger>(2));
  // Add never replaces: both "K" entries are kept and lookup finds the later. Removing it uncovers
  // the earlier value 1, so a single Remove does not guarantee that the key is gone.
  EXPECT_EQ(dict.LookUpInteger("K", -1), 2);
  dict.Remove("K");
  EXPECT_EQ(dict.GetLength(), 2u);
  EXPECT_EQ(dict.LookUpInteger("K", -1), 1);
  dict.Remove("K");
  EXPECT_EQ(dict.LookUp("K"), nullptr);
  dict.Remove("K");  // nothing left to remove: no effect
  EXPECT_EQ(dict.GetLength(), 1u);
}

TEST(DictionaryTest, KeysOrderWithoutCaseThenLowercaseFirst) {
  TgtPDDictionary dict;
  for (const char* key : {"b", "B", "a", "Ab", "AB", "ab", "A"}) {
    dict.Add(key, std::make_unique<TgtPDNull>());
  }
  // The lookup is here for its side effect: it sorts the entries, even when the key is not found.
  // Before it, GetKey would follow the order of adding.
  dict.LookUp("zzz");
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < dict.GetLength(); ++i) keys.push_back(*dict.GetKey(i));
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "A", "ab", "Ab", "AB", "b", "B"}));
  EXPECT_NE(dict.LookUp("Ab"), nullptr);
  // Case is ignored only for ordering; a lookup needs the exact spelling.
  EXPECT_EQ(dict.LookUp("aB"), nullptr);
}

TEST(DictionaryTest, EntriesAddedAfterALookupStayAtTheEndUntilTheNext) {
  TgtPDDictionary dict;
  dict.Add("Z", std::make_unique<TgtPDNull>());
  dict.Add("M", std::make_unique<TgtPDNull>());
  dict.LookUp("M");
  dict.Add("A", std::make_unique<TgtPDNull>());
  // "A" sits at index 2, behind the sorted "M" and "Z", until the next lookup moves it to 0. An
  // index into the dictionary therefore does not survive an Add followed by a lookup.
  EXPECT_EQ(*dict.GetKey(2), "A");
  dict.LookUp("A");
  EXPECT_EQ(*dict.GetKey(0), "A");
}

TEST(DictionaryTest, IsDictChecksTypeThenTypes) {
  TgtPDDictionary page;
  page.Add("Type", std::make_unique<TgtPDName>("Page"));
  EXPECT_TRUE(page.IsDict("Page"));
  EXPECT_FALSE(page.IsDict("Pages"));
  TgtPDDictionary odd;
  // With no "Type" entry present, the check falls back to "Types".
  odd.Add("Types", std::make_unique<TgtPDName>("Catalog"));
  EXPECT_TRUE(odd.IsDict("Catalog"));
}

TEST(DictionaryTest, MissingKeysGiveNothingAndClonesGiveNull) {
  TgtPDDictionary dict;
  EXPECT_EQ(dict.LookUp("X"), nullptr);
  EXPECT_EQ(dict.LookupRefObj("X"), nullptr);
  // The clone lookups answer a missing key with a null object rather than a null pointer, so their
  // result can be used without a check.
  EXPECT_TRUE(dict.LookUpClone("X")->IsNull());
  EXPECT_TRUE(dict.LookupRefObjClone("X")->IsNull());
  EXPECT_EQ(dict.GetKey(3), nullptr);
  EXPECT_EQ(dict.GetValue(3), nullptr);
}

TEST(DictionaryTest, CloneIsDeepButSharesReferenceTargets) {
  TgtPDDictionary dict;
  auto inner = std::make_unique<TgtPDArray>();
  inner->Add(std::make_unique<TgtPDInteger>(1));
  dict.Add("Arr", std::move(inner));
  dict.Add("Ref", std::make_unique<TgtPDIndirectRef>(4, 0));
  auto copy = dict.CloneDict();
  copy->SetKeyValue("New", std::make_unique<TgtPDInteger>(3));
  EXPECT_EQ(dict.LookUp("New"), nullptr);
  // The copied entry is still a reference to object 4; the object it points to is not duplicated.
  EXPECT_TRUE(copy->LookupRefObj("Ref")->IsIndirectRef());
  EXPECT_EQ(copy->LookupRefObj("Ref")->ObjNumber(), 4u);
}

TEST(ArrayTest, ClonesShareTheElementList) {
  TgtPDArray array;
  array.Add(std::make_unique<TgtPDInteger>(1));
  // Unlike a dictionary's CloneDict, an array's Clone shares one element list with the original.
  // An element added through either shows in both, and the list outlives whichever goes first.
  auto clone = array.Clone();
  static_cast<TgtPDArray&>(*clone).Add(std::make_unique<TgtPDInteger>(2));
  EXPECT_EQ(array.GetLength(), 2u);
  clone.reset();
  EXPECT_EQ(array.GetLength(), 2u);
}

TEST(ArrayTest, AssignAppendsIndependentCopies) {
  TgtPDArray source;
  source.Add(std::make_unique<TgtPDInteger>(1));
  source.Add(std::make_unique<TgtPDNull>());
  source.Add(std::make_unique<TgtPDIndirectRef>(9, 0));
  TgtPDArray target;
  target.Add(std::make_unique<TgtPDName>("First"));
  // Assign adds behind "First", so source element 0 lands at index 1. Use it rather than Clone
  // when the elements must be independent: the 7 set in the source below does not reach the copy.
  target.Assign(source);
  ASSERT_EQ(target.GetLength(), 4u);
  static_cast<TgtPDInteger*>(source.GetRefObj(0))->SetValue(7);
  EXPECT_EQ(static_cast<TgtPDInteger*>(target.GetRefObj(1))->GetValue(), 1);
  EXPECT_TRUE(target.GetRefObj(2)->IsNull());
  EXPECT_EQ(target.GetRefObj(3)->ObjNumber(), 9u);
}

TEST(ArrayTest, EditsMarkChangedAndBadIndexesDoNothing) {
  TgtPDArray array;
  EXPECT_FALSE(array.IsChanged());
  // Index 5 lies beyond the empty array, so nothing is inserted. Index 0 equals the length and is
  // accepted as an append.
  array.Insert(std::make_unique<TgtPDInteger>(1), 5);
  EXPECT_EQ(array.GetLength(), 0u);
  array.Insert(std::make_unique<TgtPDInteger>(1), 0);
  EXPECT_TRUE(array.IsChanged());
  array.Remove(3);
  EXPECT_EQ(array.GetLength(), 1u);
  EXPECT_EQ(array.Get(1), nullptr);
  EXPECT_TRUE(array.GetClone(1)->IsNull());
}

// A document whose objects live only in its collection.
class CollectionDoc : public TgtPDBaseDoc {};

TEST(ReferenceTest, ResolvesThroughTheParentDocument) {
  CollectionDoc doc;
  // The object is registered under number 3, where the first reference finds it; nothing is stored
  // under 8, so the second one resolves to null.
  doc.AddToCollection(std::make_unique<TgtPDInteger>(42, 3, 0));
  TgtPDArray array(&doc);
  array.Add(std::make_unique<TgtPDIndirectRef>(3, 0));
  array.Add(std::make_unique<TgtPDIndirectRef>(8, 0));
  EXPECT_EQ(array.Get(0)->GetNumber(), 42);
  EXPECT_TRUE(array.GetRefObj(0)->IsIndirectRef());
  EXPECT_EQ(array.Get(1), nullptr);  // dangling reference
  TgtPDArray orphan;
  orphan.Add(std::make_unique<TgtPDIndirectRef>(3, 0));
  // An array without a document has nowhere to look, so Get hands back the reference itself
  // instead of null.
  EXPECT_TRUE(orphan.Get(0)->IsIndirectRef());
}

TEST(ReferenceTest, GetIndirectRefsDescendsIntoDirectContainers) {
  TgtPDDictionary dict;
  auto kids = std::make_unique<TgtPDArray>();
  kids->Add(std::make_unique<TgtPDIndirectRef>(2, 0));
  kids->Add(std::make_unique<TgtPDIndirectRef>(3, 0));
  dict.Add("Kids", std::move(kids));
  dict.Add("Parent", std::make_unique<TgtPDIndirectRef>(1, 0));
  std::vector<TgtPDIndirectRef*> refs;
  dict.GetIndirectRefs(refs);
  ASSERT_EQ(refs.size(), 3u);
  // Adding up the numbers, 2 + 3 + 1 = 6, keeps the check independent of the order in which the
  // references are collected.
  EXPECT_EQ(refs[0]->ObjNumber() + refs[1]->ObjNumber() + refs[2]->ObjNumber(), 6u);
}

TEST(CollectionTest, GrowsToFitAndRefusesNothing) {
  TgtPDCollection collection(4);
  // Object number 1000 is far above the initial capacity of 4, so the collection must grow to hold
  // it. Unused numbers, and the number equal to the capacity, read as null.
  collection.Add(std::make_unique<TgtPDInteger>(1, 1000, 0));
  EXPECT_GT(collection.Capacity(), 1000u);
  EXPECT_EQ(collection.GetObject(1000)->GetNumber(), 1);
  EXPECT_EQ(collection.GetObject(5), nullptr);
  EXPECT_EQ(collection.GetObject(collection.Capacity()), nullptr);
  EXPECT_THROW(collection.Add(nullptr), ExInvalidObject);
  TgtPDCollection empty;
  empty.Add(std::make_unique<TgtPDNull>(0, 0));
  EXPECT_NE(empty.GetObject(0), nullptr);
}

TEST(StreamObjectTest, ClonesShareDataAndDictionary) {
  auto dict = std::make_shared<TgtPDDictionary>();
  TgtPDStream stream(std::make_shared<TgtMemoryStream>("data"), 5, 0, dict);
  auto clone = stream.Clone();
  auto& copy = static_cast<TgtPDStream&>(*clone);
  EXPECT_EQ(copy.GetStream(), stream.GetStream());
  // Clones hold the same dictionary and data, so an entry added through the copy appears in the
  // original. Changing one clone's dictionary changes them all.
  copy.GetDict()->Add("Shared", std::make_unique<TgtPDInteger>(1));
  EXPECT_NE(stream.GetDict()->LookUp("Shared"), nullptr);
  EXPECT_EQ(copy.GetDecodedData(), "data");
}

TEST(StreamObjectTest, SubStreamsWindowTheSameData) {
  TgtPDStream stream(std::make_shared<TgtMemoryStream>("0123456789"), nullptr);
  auto sub = stream.MakeSubStream(3, 4, std::make_shared<TgtPDDictionary>(), true);
  ASSERT_NE(sub, nullptr);
  // Start 3 and length 4 cover offsets 3 to 6.
  EXPECT_EQ(sub->GetDecodedData(), "3456");
  EXPECT_EQ(sub->GetStart(), 3);
}

TEST(RectTest, WritesBackIntoTheArrayKeepingEachElementsKind) {
  TgtPDArray realBox;
  for (double v : {0.0, 0.0, 612.5, 792.0}) realBox.Add(std::make_unique<TgtPDReal>(v));
  // The rectangle works on the array it is given, whose order is left, top, right, bottom.
  // SetRight therefore writes element 2 of realBox, which stays a real.
  TgtPDRect rect(&realBox);
  EXPECT_TRUE(rect.IsValid());
  EXPECT_EQ(rect.Right(), 612.5);
  rect.SetRight(600);
  ASSERT_TRUE(realBox.GetRefObj(2)->IsReal());
  EXPECT_EQ(realBox.GetRefObj(2)->GetNumber(), 600);

  // Halves go to the even neighbour when an integer element is written: 10.5 gives 10, but 11.5
  // gives 12.
  const std::pair<double, int> rounding[] = {{10.5, 10}, {11.5, 12}, {-2.5, -2}, {3.4, 3}};
  for (const auto& [value, stored] : rounding) {
    TgtPDArray intBox;
    for (int v : {0, 0, 612, 792}) intBox.Add(std::make_unique<TgtPDInteger>(v));
    TgtPDRect(&intBox).SetTop(value);
    ASSERT_TRUE(intBox.GetRefObj(1)->IsInteger());
    EXPECT_EQ(intBox.GetRefObj(1)->GetNumber(), stored) << value;
  }
  EXPECT_FALSE(TgtPDRect().IsValid());
  // A rectangle without an array reports -1 for its edge rather than 0, so test IsValid before
  // using the coordinates.
  EXPECT_EQ(TgtPDRect().Left(), -1.0);
}

TEST(MatrixTest, InverseAndProduct) {
  const TgtPDMatrix singular(1, 2, 2, 4, 5, 6);
  // The determinant is 1 * 4 - 2 * 2 = 0, so there is no inverse. GetInverse then returns the
  // identity, whereas Inverse leaves the matrix as it was; neither reports an error.
  EXPECT_TRUE(singular.GetInverse().IsIdentity());
  TgtPDMatrix inPlace = singular;
  inPlace.Inverse();
  EXPECT_EQ(inPlace.M11(), 1);
  EXPECT_EQ(inPlace.Dy(), 6);

  const TgtPDMatrix m(2, 0, 0, 4, 10, 20);
  const TgtPDMatrix product = m.PreMultiply(m.GetInverse());
  EXPECT_TRUE(product.IsIdentity());
  // PreMultiply applies its argument first: the shift (3, 5) is scaled by 2 and 4 and then moved
  // by (10, 20), giving 3 * 2 + 10 = 16 and 5 * 4 + 20 = 40. The opposite order would give 13 and
  // 25.
  const TgtPDMatrix translated = m.PreMultiply(TgtPDMatrix(1, 0, 0, 1, 3, 5));
  EXPECT_EQ(translated.Dx(), 16);
  EXPECT_EQ(translated.Dy(), 40);
}

TEST(MatrixTest, ReadsSixNumbersOrFallsBackToIdentity) {
  TgtPDArray six;
  for (int v : {1, 2, 3, 4, 5, 6}) six.Add(std::make_unique<TgtPDInteger>(v));
  EXPECT_EQ(TgtPDMatrix(&six).Dy(), 6);
  TgtPDArray five;
  for (int v : {1, 2, 3, 4, 5}) five.Add(std::make_unique<TgtPDInteger>(v));
  // An array of the wrong length is ignored as a whole; the five numbers present are not used in
  // part.
  EXPECT_TRUE(TgtPDMatrix(&five).IsIdentity());
  auto array = TgtPDMatrix(2, 0, 0, 2, 0, 0).GetArray();
  // The elements are written as reals even when their values are whole numbers.
  EXPECT_TRUE(array->GetRefObj(0)->IsReal());
}

}  // namespace
}  // namespace rotulix::pdf
