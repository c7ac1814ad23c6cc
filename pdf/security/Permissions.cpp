/*
 * Translates between the library's permission bits and the "P" number of an encryption dictionary,
 * whose bits lie elsewhere. The three functions walk the same table and skip its extended rows at
 * the 40-bit level, so a new permission needs one row there.
 */
#include "pdf/security/Permissions.h"

namespace rotulix::pdf {

namespace {

struct PermissionBit {
  TgtUserPermission member;
  std::uint32_t bit;  // value of the bit in "P"
  bool extended;      // meaningful only above the 40-bit level
};

constexpr PermissionBit kBits[] = {
    {AllowPrint, 4, false},          {AllowModify, 8, false},
    {AllowCopy, 16, false},          {AllowAnnotation, 32, false},
    {AllowFormFill, 256, true},      {AllowAccessibility, 512, true},
    {AllowDocAssembly, 1024, true},  {AllowHighResPrint, 2048, true},
};

bool Extended(TgtPDFEncryptionLevel level) { return level != TgtPDFEncryptionLevel::elRC4_40Bit; }

}  // namespace

// Starts from everything granted and takes away what "P" denies, so at the 40-bit level the
// extended four stay granted. For example, p = -64 has the low six bits clear and gives 0xF0
// there.
TgtUserPermissions PermissionsFromP(std::int32_t p, TgtPDFEncryptionLevel level) {
  const auto bits = static_cast<std::uint32_t>(p);
  TgtUserPermissions result = kAllPermissions;
  for (const auto& entry : kBits) {
    if (entry.extended && !Extended(level)) continue;
    if ((bits & entry.bit) == 0) result = static_cast<TgtUserPermissions>(result & ~entry.member);
  }
  return result;
}

std::int32_t PermissionValue(TgtUserPermissions permissions, TgtPDFEncryptionLevel level) {
  // The 40-bit base already has the four extended bits set, while the other base leaves them clear
  // for the loop to add. Printing alone above 40 bits gives 0xFFFFF0C4, which is -3900.
  std::uint32_t value = Extended(level) ? 0xFFFFF0C0u : 0xFFFFFFC0u;
  for (const auto& entry : kBits) {
    if (entry.extended && !Extended(level)) continue;
    if ((permissions & entry.member) == 0) continue;
    if (entry.member == AllowHighResPrint && (permissions & AllowPrint) == 0) continue;
    value |= entry.bit;
  }
  return static_cast<std::int32_t>(value);
}

TgtUserPermissions EffectivePermissions(TgtUserPermissions stored, std::int32_t p,
                                        TgtPDFEncryptionLevel level,
                                        TgtUserPermissions wanted) {
  const auto bits = static_cast<std::uint32_t>(p);
  // Permissions are only ever added to the stored ones. With nothing stored, p = 4 and AllowCopy
  // wanted, the result is 4 | 1 = 5.
  TgtUserPermissions result = stored;
  for (const auto& entry : kBits) {
    if (entry.extended && !Extended(level)) continue;
    if ((bits & entry.bit) != 0 || (wanted & entry.member) != 0) {
      result = static_cast<TgtUserPermissions>(result | entry.member);
    }
  }
  return result;
}

}  // namespace rotulix::pdf
