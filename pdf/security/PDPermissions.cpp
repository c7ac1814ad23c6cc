/*
 * Converts between the record's eight booleans and the bit set of TgtUserPermissions. The two
 * functions use the same pairs, so a set mapped to a record and back is unchanged; a pair altered
 * in one must be altered in the other.
 */
#include "pdf/security/PDPermissions.h"

namespace rotulix::pdf {

TgtUserPermissions MapUserpermissions(const TgtPDPermissions& p) {
  TgtUserPermissions out = 0;
  if (p.Print) out |= AllowPrint;
  if (p.PrintHighQuality) out |= AllowHighResPrint;
  if (p.ModifyContents) out |= AllowModify;
  if (p.CopyText) out |= AllowCopy;
  if (p.ModifyTextAnnots) out |= AllowAnnotation;
  if (p.FillForms) out |= AllowFormFill;
  if (p.AssmbleDoc) out |= AllowDocAssembly;
  // This boolean is the one that carries the accessibility bit. Print and CopyText alone would
  // give 4 | 1 = 5.
  if (p.PrintToDigitalCopy) out |= AllowAccessibility;
  return out;
}

void MapToRecord(TgtUserPermissions permissions, TgtPDPermissions& record) {
  // Any nonzero result converts to true, and a clear bit overwrites an earlier true with false.
  record.CopyText = permissions & AllowCopy;
  record.ModifyContents = permissions & AllowModify;
  record.Print = permissions & AllowPrint;
  record.ModifyTextAnnots = permissions & AllowAnnotation;
  record.FillForms = permissions & AllowFormFill;
  record.AssmbleDoc = permissions & AllowDocAssembly;
  record.PrintHighQuality = permissions & AllowHighResPrint;
  record.PrintToDigitalCopy = permissions & AllowAccessibility;
}

}  // namespace rotulix::pdf
